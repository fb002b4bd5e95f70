#version 330 core
in vec3 v_World;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;

uniform sampler2D u_MainTex;
uniform float u_HasTexture;
uniform vec3 u_Eye;
uniform vec3 u_SunDir;       // the way light travels
uniform vec3 u_SunColor;
uniform vec3 u_SkyColor;
uniform vec3 u_GroundColor;
uniform vec3 u_HorizonColor;
uniform float u_Ambient;
uniform float u_FogStart;
uniform float u_FogEnd;

out vec4 o_Color;

void main() {
  vec4 albedo = v_Color;  // the instance's colour times the vertex colour
  if (u_HasTexture > 0.5) {
    vec4 t = texture(u_MainTex, v_UV);
    albedo *= vec4(pow(t.rgb, vec3(2.2)), t.a);
  }
  vec3 n = normalize(v_Normal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = normalize(u_Eye - v_World);
#ifdef UNLIT
  vec3 lit = albedo.rgb;
#else
  vec3 toSun = -u_SunDir;
  float ndl = max(dot(n, toSun), 0.0);
  vec3 ambient = mix(u_GroundColor, u_SkyColor, n.y * 0.5 + 0.5) * u_Ambient;
  vec3 h = normalize(toSun + toEye);
  float specular = pow(max(dot(n, h), 0.0), 48.0) * 0.12 * ndl;
  // A little light wraps round edges facing away, so shadowed sides are not flat black.
  float wrap = max(dot(n, toSun) * 0.5 + 0.5, 0.0) * 0.12;
  vec3 lit = albedo.rgb * (u_SunColor * (ndl + wrap) + ambient) + u_SunColor * specular;
#endif
  float dist = length(u_Eye - v_World);
  float fog = clamp((dist - u_FogStart) / (u_FogEnd - u_FogStart), 0.0, 1.0);
  lit = mix(lit, u_HorizonColor, fog * fog);
  o_Color = vec4(pow(max(lit, vec3(0.0)), vec3(1.0 / 2.2)), albedo.a);
}
