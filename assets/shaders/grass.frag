#version 330 core
in vec3 v_Color;
in vec3 v_Normal;
in float v_T;
in float v_Fog;
in float v_Shade;

uniform vec3 u_SunDir;
uniform vec3 u_SunColor;
uniform vec3 u_SkyColor;
uniform vec3 u_GroundColor;
uniform vec3 u_HorizonColor;
uniform float u_Ambient;

out vec4 o_Color;

void main() {
  vec3 base = v_Color * v_Shade;
#ifdef CUT
  // Fresh-cut stubble reads paler and a little yellow.
  base = mix(base, vec3(0.60, 0.58, 0.20), 0.35) * 1.1;
  float ao = mix(0.6, 1.0, v_T);
#else
  // Dark at the root where blades shade each other; the tip catches the light and is a
  // brighter shade of the blade's own colour (the hue is kept, so every field keeps its own).
  float ao = mix(0.28, 1.0, v_T);
  base *= 1.0 + 0.5 * v_T * v_T;
#endif
  vec3 n = normalize(v_Normal);
  float ndl = clamp(dot(n, -u_SunDir) * 0.6 + 0.4, 0.0, 1.0);
  vec3 ambient = mix(u_GroundColor, u_SkyColor, n.y * 0.5 + 0.5) * u_Ambient;
  vec3 lit = base * ao * (u_SunColor * ndl + ambient);
  lit = mix(lit, u_HorizonColor, v_Fog * v_Fog);
  o_Color = vec4(pow(max(lit, vec3(0.0)), vec3(1.0 / 2.2)), 1.0);
}
