#version 330 core
// One contact shadow per instance: a square spanned by a_Corner (-1..1), flat on the
// ground round the disc's centre.
layout(location = 0) in vec2 a_Corner;
layout(location = 1) in vec4 i_CenterRadius;  // world centre on the ground; radius
layout(location = 2) in float i_Alpha;        // darkness at the centre

uniform mat4 u_ViewProj;

out vec2 v_Quad;
out float v_Alpha;

void main() {
  vec3 p = i_CenterRadius.xyz + vec3(a_Corner.x, 0.0, a_Corner.y) * i_CenterRadius.w;
  gl_Position = u_ViewProj * vec4(p, 1.0);
  v_Quad = a_Corner;
  v_Alpha = i_Alpha;
}
