#version 330 core
// One grass blade per point instance. The blade's shape comes from a_Blade (x across
// -1..1, y up 0..1); the point gives root, length pair (x: width, y: height), colour and
// ground normal; the normal's w is the blade's thinning rank (-1..1). Blades sway gently
// and bend away from _PositionMoving (xyz; w, when above 0, is the radius of the bend).
// CUT draws short stubble instead.
//
// Thinning: a blade is drawn while its rank is below the share kept at its own distance
// (Share, the same function as GrassLod::Share on the CPU), so it appears or goes at one
// distance only; it narrows to nothing just before it goes, and the survivors widen as
// the share of a reference field falls so the field keeps its cover. u_Lod: x every blade
// up to here, y the far share's falloff distance, z nothing beyond.
layout(location = 0) in vec2 a_Blade;
layout(location = 1) in vec3 i_Position;
layout(location = 2) in vec2 i_Length;
layout(location = 3) in vec4 i_Color;
layout(location = 4) in vec4 i_Normal;

uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform vec3 u_Eye;
uniform vec4 u_Color;       // linear tint
uniform float u_Time;
uniform vec4 u_Lod;
// x the field's density scale, y: every blade of a thick field this near _PositionMoving.
uniform vec2 u_DensityScale;
uniform float u_FogStart;
uniform float u_FogEnd;
uniform vec4 _PositionMoving;

out vec3 v_Color;
out vec3 v_Normal;
out float v_T;
out float v_Fog;
out float v_Shade;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

// x: the share of a reference field (what the blades widen by), y: of this field.
vec2 Share(float d, float v) {
  if (d >= u_Lod.z) return vec2(0.0);
  float nearShare = clamp((1.4 * u_Lod.x - d) / (0.4 * u_Lod.x), 0.0, 1.0);
  float f = min(1.0, u_Lod.y / max(d, 1e-4));
  float share = max(nearShare, max(0.02, f * f));
  float scale = clamp(u_DensityScale.x, 0.0, 1.0);
  float close = clamp((1.3 * u_DensityScale.y - v) / (0.3 * u_DensityScale.y), 0.0, 1.0);
  return vec2(share, min(1.0, share * (scale + (1.0 - scale) * close)));
}

void main() {
  vec3 root = (u_Model * vec4(i_Position, 1.0)).xyz;
  vec2 shares = Share(length(root - u_Eye), length(root - _PositionMoving.xyz));
  float share = shares.y;
  float rank = (i_Normal.w * 127.0 + 127.5) / 255.0;
  if (share < 1.0 && rank >= share) {
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);  // outside the clip volume: nothing is rasterised
    v_Color = vec3(0.0);
    v_Normal = vec3(0.0, 1.0, 0.0);
    v_T = 0.0;
    v_Fog = 0.0;
    v_Shade = 0.0;
    return;
  }
  // Widened as a field of the reference density would be: a thick field thinned down to it
  // looks like one.
  float widthScale = min(3.0, inversesqrt(max(shares.x, 1e-4)));
  // The last tenth of the share before a blade goes: it narrows to nothing there.
  widthScale *= share < 1.0 ? clamp((share - rank) / (0.1 * share), 0.0, 1.0) : 1.0;
  vec3 up = normalize(mat3(u_Model) * (i_Normal.xyz + vec3(0.0, 1e-4, 0.0)));
  float h1 = Hash(root.xz);
  float h2 = Hash(root.zx + 17.31);
  float h3 = Hash(root.xz * 1.7 + 5.13);
  float yaw = h1 * 6.2831853;
  vec3 across = vec3(cos(yaw), 0.0, sin(yaw));
  across = normalize(across - up * dot(across, up) + vec3(1e-4, 0.0, 0.0));
  vec3 facing = cross(across, up);
  if (dot(facing, u_Eye - root) < 0.0) facing = -facing;

#ifdef CUT
  float height = 0.075 * i_Length.y * (0.7 + 0.6 * h2);
  float width = 0.06 * i_Length.x * widthScale;
#else
  float height = 0.40 * i_Length.y * (0.7 + 0.6 * h2);
  float width = 0.032 * i_Length.x * widthScale;
#endif
  float t = a_Blade.y;

  vec3 bend = vec3(h2 - 0.5, 0.0, h3 - 0.5) * 0.6;
  bend += vec3(sin(u_Time * 1.3 + root.x * 0.21 + root.z * 0.13),
               0.0, cos(u_Time * 1.1 + root.z * 0.19 - root.x * 0.07)) * 0.10;
  float radius = _PositionMoving.w > 0.0 ? _PositionMoving.w : 1.2;
  vec3 away = root - _PositionMoving.xyz;
  away -= up * dot(away, up);
  float d = length(away);
  float push = clamp(1.0 - d / radius, 0.0, 1.0);
  if (d > 1e-4) bend += away / d * push * 1.8;
  bend -= up * dot(bend, up);
  // The tip swings out along a curve; the blade keeps about its length.
  float curve = t * t;
  float rise = height * t / sqrt(1.0 + dot(bend, bend) * curve);
  vec3 pos = root + across * (a_Blade.x * width * (1.0 - 0.8 * t)) + up * rise + bend * (height * curve);

  gl_Position = u_ViewProj * vec4(pos, 1.0);
  v_Color = i_Color.rgb * u_Color.rgb;
  v_Normal = normalize(up * 0.75 + facing * 0.45 + bend * 0.3);
  v_T = t;
  v_Shade = 0.85 + 0.3 * h3;
  float dist = length(pos - u_Eye);
  v_Fog = clamp((dist - u_FogStart) / (u_FogEnd - u_FogStart), 0.0, 1.0);
}
