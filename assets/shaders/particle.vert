#version 330 core
// One camera-facing sprite per particle instance, a quad spanned by a_Corner (-1..1).
// A sprite that moves across the view stretches along its motion into a sliver (thrown
// clippings read as bits of grass, slow sparks stay round). None shrinks below about two
// pixels: it fades instead, so tiny far particles do not flicker in and out.
layout(location = 0) in vec2 a_Corner;
layout(location = 1) in vec4 i_PositionSize;  // world position; size across
layout(location = 2) in vec4 i_VelocitySeed;  // world velocity; a 0..1 seed
layout(location = 3) in vec4 i_Color;         // gamma RGBA

uniform mat4 u_View;
uniform mat4 u_Proj;
uniform float u_ViewportHeight;
uniform vec3 u_Eye;
uniform float u_FogStart;
uniform float u_FogEnd;

out vec2 v_Quad;    // x along the long axis, y across, both -1..1
out vec4 v_Color;   // linear rgb, alpha
out float v_Taper;  // how much the sprite narrows towards its ends
out float v_Fog;

void main() {
  vec4 center = u_View * vec4(i_PositionSize.xyz, 1.0);
  float radius = 0.5 * i_PositionSize.w;
  float seed = i_VelocitySeed.w;
  vec2 motion = (mat3(u_View) * i_VelocitySeed.xyz).xy;
  float speed = length(motion);
  float angle = seed * 6.2831853;
  vec2 along = speed > 1e-3 ? motion / speed : vec2(cos(angle), sin(angle));
  vec2 across = vec2(-along.y, along.x);
  // Up to about three times as long as wide, a little different per particle.
  float stretch = 1.0 + min(speed * 0.5, 1.7) * (0.75 + 0.5 * seed);
  float halfLength = radius * sqrt(stretch);
  float halfWidth = radius / sqrt(stretch);

  float depth = max(-center.z, 1e-3);
  float pixelsPerUnit = u_Proj[1][1] * 0.5 * u_ViewportHeight / depth;
  float grow = max(1.0, 1.0 / max(halfWidth * pixelsPerUnit, 1e-6));
  float alpha = i_Color.a / (grow * grow);

  center.xy += along * (a_Corner.x * halfLength * grow) + across * (a_Corner.y * halfWidth * grow);
  gl_Position = u_Proj * center;
  v_Quad = a_Corner;
  v_Color = vec4(pow(i_Color.rgb, vec3(2.2)), alpha);
  v_Taper = 0.6 * (1.0 - 1.0 / stretch);
  float dist = length(i_PositionSize.xyz - u_Eye);
  v_Fog = clamp((dist - u_FogStart) / (u_FogEnd - u_FogStart), 0.0, 1.0);
}
