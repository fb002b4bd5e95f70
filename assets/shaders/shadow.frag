#version 330 core
// A soft disc: darkest at the centre, falling off smoothly to nothing at the rim, so it
// needs no texture and shows no edge. A cool dark tint, as shade under a blue sky.
in vec2 v_Quad;
in float v_Alpha;

out vec4 o_Color;

void main() {
  float r = length(v_Quad);
  if (r >= 1.0) discard;
  float t = 1.0 - r;
  float alpha = v_Alpha * t * t * (3.0 - 2.0 * t);
  o_Color = vec4(0.02, 0.03, 0.06, alpha);
}
