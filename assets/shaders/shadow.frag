#version 330 core
// A soft disc: dark over its middle, falling off smoothly to nothing at the rim, so it
// needs no texture and shows no edge. A cool dark tint, as shade under a blue sky.
in vec2 v_Quad;
in float v_Alpha;

out vec4 o_Color;

void main() {
  float r = length(v_Quad);
  if (r >= 1.0) discard;
  // Full darkness over the inner half, mostly hidden under the object, so what shows past
  // its edge still reads as shade; then a smooth fall to nothing.
  float alpha = v_Alpha * (1.0 - smoothstep(0.45, 1.0, r));
  o_Color = vec4(0.02, 0.03, 0.06, alpha);
}
