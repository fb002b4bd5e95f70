#version 330 core
// Meshes with materials: per-pixel sun and hemisphere ambient, fog by distance.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
// Per instance: every copy of a mesh in one draw has its own placement and colour.
layout(location = 4) in mat4 i_Model;
layout(location = 8) in vec4 i_Color;  // linear

uniform mat4 u_ViewProj;

out vec3 v_World;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;

void main() {
  vec4 world = i_Model * vec4(a_Position, 1.0);
  v_World = world.xyz;
  // Good enough for the uniform and mildly non-uniform scales scenes use.
  v_Normal = mat3(i_Model) * a_Normal;
  v_UV = a_UV;
  v_Color = a_Color * i_Color;
  gl_Position = u_ViewProj * world;
}
