#version 330 core
// One triangle over the whole viewport; the fragment shader looks the sky up by direction.
out vec2 v_Ndc;

void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_Ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
