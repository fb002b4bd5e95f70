#version 330 core
in vec2 v_Ndc;

uniform mat4 u_InvViewProj;
uniform vec3 u_Eye;
uniform vec3 u_SunDir;
uniform vec3 u_SunColor;
uniform vec3 u_SkyColor;
uniform vec3 u_HorizonColor;
uniform vec3 u_GroundColor;

out vec4 o_Color;

void main() {
  vec4 far = u_InvViewProj * vec4(v_Ndc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - u_Eye);
  float up = dir.y;
  vec3 col;
  if (up >= 0.0) {
    col = mix(u_HorizonColor, u_SkyColor, pow(clamp(up, 0.0, 1.0), 0.55));
  } else {
    col = mix(u_HorizonColor, u_GroundColor * 0.9, clamp(-up * 3.0, 0.0, 1.0));
  }
  float sun = max(dot(dir, -u_SunDir), 0.0);
  col += u_SunColor * (pow(sun, 900.0) * 4.0 + pow(sun, 24.0) * 0.18);
  o_Color = vec4(pow(max(col, vec3(0.0)), vec3(1.0 / 2.2)), 1.0);
}
