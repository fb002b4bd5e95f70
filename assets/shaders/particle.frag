#version 330 core
// A soft round sprite, or a leaf-shaped sliver when stretched, tinted by the particle's
// colour and lit like a blade of grass facing up (clippings match the field they came
// from). Blended over the scene; writes no depth.
in vec2 v_Quad;
in vec4 v_Color;
in float v_Taper;
in float v_Fog;

uniform vec3 u_SunDir;
uniform vec3 u_SunColor;
uniform vec3 u_SkyColor;
uniform vec3 u_GroundColor;
uniform vec3 u_HorizonColor;
uniform float u_Ambient;

out vec4 o_Color;

void main() {
  float x = v_Quad.x;
  float y = v_Quad.y / max(1.0 - v_Taper * x * x, 0.2);
  float r2 = x * x + y * y;
  if (r2 >= 1.0) discard;
  float alpha = v_Color.a * (1.0 - smoothstep(0.2, 1.0, r2));
  // Lighter along the middle, as a blade's fold catches the light.
  float shade = mix(1.12, 0.82, abs(y));
  float ndl = clamp(-u_SunDir.y * 0.6 + 0.4, 0.0, 1.0);
  vec3 ambient = mix(u_GroundColor, u_SkyColor, 0.75) * u_Ambient;
  vec3 lit = v_Color.rgb * shade * (u_SunColor * ndl + ambient);
  lit = mix(lit, u_HorizonColor, v_Fog * v_Fog);
  o_Color = vec4(pow(max(lit, vec3(0.0)), vec3(1.0 / 2.2)), alpha);
}
