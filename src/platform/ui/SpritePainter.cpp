/*
 * Draws each sprite shape as a stack of filled ImGui primitives, painted back to front, so the
 * order of calls decides what covers what. Paint wraps the draw list, box and tint in a Pen and
 * either draws a simple shape itself or hands the Pen to a helper such as Coin or Crate. The Pen
 * turns fractions of the box into pixels and multiplies the tint into the colours. Nothing here
 * corrects proportions: the box is used as given.
 */
#include "platform/ui/SpritePainter.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace platform::ui {

namespace {

constexpr float kPi = 3.14159265f;

// Draws in the unit square of the box (icons) or its full extent (panels): (0, 0) is
// the top left, (1, 1) the bottom right, y down.
struct Pen {
  ImDrawList* dl;
  float x, y, w, h;
  Color tint;

  // Positions scale with each axis apart, while S scales lengths by the shorter side, so circles
  // stay round in a wide box. In a 200 by 100 box at the origin, P(0.5, 0.5) is (100, 50) and
  // S(0.1) is 10.
  ImVec2 P(float u, float v) const { return {x + u * w, y + v * h}; }
  float S(float d) const { return d * std::min(w, h); }
  ImU32 C(float r, float g, float b, float a = 1) const {
    // Clamped after tinting, so a tint above 1 cannot spill into another channel; adding 0.5
    // rounds to nearest (0.5 becomes 128).
    auto q = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(q(r * tint.r), q(g * tint.g), q(b * tint.b), q(a * tint.a));
  }

  // Zero segments lets ImGui pick the number from the radius.
  void Circle(float u, float v, float r, ImU32 c) const { dl->AddCircleFilled(P(u, v), S(r), c, 0); }
  void Ring(float u, float v, float r, ImU32 c, float thickness) const {
    dl->AddCircle(P(u, v), S(r), c, 0, S(thickness));
  }
  void Box(float u0, float v0, float u1, float v1, ImU32 c, float rounding = 0) const {
    dl->AddRectFilled(P(u0, v0), P(u1, v1), c, S(rounding));
  }
  void Frame(float u0, float v0, float u1, float v1, ImU32 c, float thickness, float rounding = 0) const {
    dl->AddRect(P(u0, v0), P(u1, v1), c, S(rounding), 0, S(thickness));
  }
  void Line(float u0, float v0, float u1, float v1, ImU32 c, float thickness) const {
    dl->AddLine(P(u0, v0), P(u1, v1), c, S(thickness));
  }
  // A convex polygon in any winding (anti-aliased filling wants it clockwise on screen).
  void Poly(std::initializer_list<ImVec2> unitPoints, ImU32 c) const {
    // Room for 16 points; further ones are dropped.
    std::array<ImVec2, 16> pts{};
    int n = 0;
    for (ImVec2 q : unitPoints)
      if (n < 16) pts[static_cast<size_t>(n++)] = P(q.x, q.y);
    Fill(pts.data(), n, c);
  }
  // Reverses the caller's points in place when they run anticlockwise. The sum is twice the signed
  // area, positive for clockwise because y points down: (0, 0), (1, 0), (1, 1) gives 1.
  void Fill(ImVec2* pts, int n, ImU32 c) const {
    float area = 0;
    for (int i = 0; i < n; ++i) {
      const ImVec2& a = pts[i];
      const ImVec2& b = pts[(i + 1) % n];
      area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(pts, pts + n);
    dl->AddConvexPolyFilled(pts, n, c);
  }
  // The radii scale by the shorter side, and positive degrees turn the ellipse clockwise on
  // screen.
  void Ellipse(float u, float v, float ru, float rv, float degrees, ImU32 c) const {
    constexpr int kSegments = 20;
    std::array<ImVec2, kSegments> pts{};
    float a = degrees * kPi / 180.0f, ca = std::cos(a), sa = std::sin(a);
    for (int i = 0; i < kSegments; ++i) {
      // Dividing by the full count stops the last point 18 degrees short of the first, so no point
      // is doubled; the fill closes the outline.
      float t = 2 * kPi * static_cast<float>(i) / kSegments;
      float ex = S(ru) * std::cos(t), ey = S(rv) * std::sin(t);
      ImVec2 centre = P(u, v);
      pts[static_cast<size_t>(i)] = {centre.x + ex * ca - ey * sa, centre.y + ex * sa + ey * ca};
    }
    Fill(pts.data(), kSegments, c);
  }
  // Five-pointed star: a pentagon and five tips, filled without anti-aliasing (so no
  // seams show between the pieces), then outlined once for a smooth edge.
  void Star(float u, float v, float rOut, float rIn, ImU32 c) const {
    std::array<ImVec2, 10> rim{};
    ImVec2 centre = P(u, v);
    for (int k = 0; k < 10; ++k) {
      // Starts straight up and steps 36 degrees: even points are the tips, odd ones the notches
      // between them.
      float a = (-90.0f + 36.0f * k) * kPi / 180.0f, r = S(k % 2 ? rIn : rOut);
      rim[static_cast<size_t>(k)] = {centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
    }
    // The flags belong to the whole draw list, so they are put back before the outline, which
    // would otherwise leave later fills with jagged edges.
    ImDrawListFlags flags = dl->Flags;
    dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    std::array<ImVec2, 5> pent{rim[1], rim[3], rim[5], rim[7], rim[9]};
    Fill(pent.data(), 5, c);
    for (size_t k = 0; k < 5; ++k) {
      // Each tip joins the notches on either side; adding 9 modulo 10 steps back by one, so tip 0
      // uses points 9, 0 and 1.
      std::array<ImVec2, 3> tip{rim[(2 * k + 9) % 10], rim[2 * k], rim[2 * k + 1]};
      Fill(tip.data(), 3, c);
    }
    dl->Flags = flags;
    dl->AddPolyline(rim.data(), 10, c, ImDrawFlags_Closed, 1.0f);
  }
};

void Coin(const Pen& p) {
  p.Circle(0.5f, 0.5f, 0.47f, p.C(0.78f, 0.5f, 0.1f));
  // Smaller than the disc below by 0.05, which leaves a dark rim.
  p.Circle(0.5f, 0.5f, 0.42f, p.C(0.99f, 0.78f, 0.22f));
  p.Ring(0.5f, 0.5f, 0.325f, p.C(0.87f, 0.6f, 0.14f), 0.035f);
  // A star reaches 1 radius up but only about 0.81 down, so its centre sits a little low to look
  // centred: it spans about 0.30 to 0.70.
  p.Star(0.5f, 0.52f, 0.22f, 0.1f, p.C(1.0f, 0.9f, 0.5f));
  p.Ellipse(0.35f, 0.28f, 0.11f, 0.05f, -35, p.C(1, 1, 1, 0.45f));
}

void Key(const Pen& p) {
  // Sky blue like the level's key, which must not pass for a coin.
  ImU32 edge = p.C(0.04f, 0.3f, 0.6f), blue = p.C(0.3f, 0.78f, 1.0f);
  p.Ring(0.27f, 0.5f, 0.15f, edge, 0.13f);
  // Same radius with a thinner stroke, so 0.02 of the edge colour shows on both sides.
  p.Ring(0.27f, 0.5f, 0.15f, blue, 0.09f);
  p.Box(0.4f, 0.44f, 0.93f, 0.56f, edge, 0.02f);
  p.Box(0.41f, 0.455f, 0.92f, 0.545f, blue);
  // The teeth begin at 0.52, inside the shaft that ends at 0.56, so no gap opens between them.
  p.Box(0.7f, 0.52f, 0.78f, 0.69f, edge);
  p.Box(0.71f, 0.53f, 0.77f, 0.68f, blue);
  p.Box(0.83f, 0.52f, 0.92f, 0.74f, edge);
  p.Box(0.84f, 0.53f, 0.91f, 0.73f, blue);
  p.Line(0.44f, 0.47f, 0.88f, 0.47f, p.C(0.85f, 0.97f, 1, 0.6f), 0.015f);
}

void Carrot(const Pen& p) {
  // Leaves behind the body, fanning away from the tip.
  ImU32 leaf = p.C(0.3f, 0.68f, 0.2f), leafDark = p.C(0.2f, 0.52f, 0.14f);
  p.Ellipse(0.79f, 0.19f, 0.14f, 0.05f, -55, leafDark);
  p.Ellipse(0.84f, 0.28f, 0.14f, 0.05f, -15, leaf);
  p.Ellipse(0.71f, 0.16f, 0.13f, 0.045f, -92, leaf);
  const float cu = 0.63f, cv = 0.37f, r = 0.17f;
  const float tu = 0.14f, tv = 0.88f;
  // The direction from the centre of the round shoulder to the tip. The outline is the tip plus 13
  // points, 15 degrees apart, on the half circle facing away from it.
  float dir = std::atan2(tv - cv, tu - cu);
  std::array<ImVec2, 14> pts{};
  pts[0] = p.P(tu, tv);
  for (int i = 0; i < 13; ++i) {
    float a = dir + kPi * 0.5f + kPi * static_cast<float>(i) / 12.0f;
    pts[static_cast<size_t>(i + 1)] = p.P(cu + r * std::cos(a), cv + r * std::sin(a));
  }
  p.Fill(pts.data(), 14, p.C(0.98f, 0.52f, 0.1f));
  ImU32 ridge = p.C(0.82f, 0.36f, 0.05f);
  p.Line(0.47f, 0.42f, 0.57f, 0.52f, ridge, 0.025f);
  p.Line(0.36f, 0.6f, 0.44f, 0.68f, ridge, 0.022f);
  p.Line(0.55f, 0.33f, 0.62f, 0.4f, ridge, 0.02f);
  p.Ellipse(0.6f, 0.3f, 0.06f, 0.025f, -45, p.C(1, 1, 1, 0.35f));
}

void Onion(const Pen& p) {
  ImU32 skin = p.C(0.86f, 0.58f, 0.26f), stripe = p.C(0.97f, 0.78f, 0.45f), dark = p.C(0.66f, 0.4f, 0.16f);
  p.Ellipse(0.5f, 0.1f, 0.03f, 0.1f, 0, p.C(0.35f, 0.7f, 0.25f));
  p.Ellipse(0.56f, 0.12f, 0.025f, 0.09f, 20, p.C(0.28f, 0.6f, 0.2f));
  std::array<ImVec2, 29> pts{};
  pts[0] = p.P(0.5f, 0.16f);
  for (int i = 0; i < 28; ++i) {
    // Runs from -55 to 235 degrees, past the bottom, leaving a 70 degree gap at the top that the
    // neck point closes.
    float a = (-55.0f + 290.0f * static_cast<float>(i) / 27.0f) * kPi / 180.0f;
    pts[static_cast<size_t>(i + 1)] = p.P(0.5f + 0.31f * std::cos(a), 0.6f + 0.31f * std::sin(a));
  }
  p.Fill(pts.data(), 29, skin);
  p.dl->AddBezierQuadratic(p.P(0.5f, 0.2f), p.P(0.34f, 0.55f), p.P(0.44f, 0.9f), stripe, p.S(0.02f));
  p.dl->AddBezierQuadratic(p.P(0.5f, 0.2f), p.P(0.66f, 0.55f), p.P(0.56f, 0.9f), stripe, p.S(0.02f));
  p.dl->AddBezierQuadratic(p.P(0.5f, 0.2f), p.P(0.5f, 0.6f), p.P(0.5f, 0.91f), stripe, p.S(0.015f));
  // Spreads the root ends beyond the listed values: 0.45 becomes 0.42 and 0.55 becomes 0.58.
  for (float u : {0.45f, 0.5f, 0.55f}) p.Line(0.5f, 0.9f, u + (u - 0.5f) * 0.6f, 0.97f, dark, 0.015f);
  p.Ellipse(0.38f, 0.52f, 0.05f, 0.1f, 15, p.C(1, 1, 1, 0.25f));
}

void Radish(const Pen& p) {
  ImU32 leaf = p.C(0.32f, 0.7f, 0.24f), leafDark = p.C(0.2f, 0.52f, 0.15f);
  p.Ellipse(0.36f, 0.18f, 0.06f, 0.15f, -30, leafDark);
  p.Ellipse(0.64f, 0.18f, 0.06f, 0.15f, 30, leafDark);
  p.Ellipse(0.5f, 0.14f, 0.06f, 0.14f, 0, leaf);
  // Drawn before the body, whose disc reaches down to 0.81 and hides the root's flat top.
  p.Poly({{0.42f, 0.7f}, {0.58f, 0.7f}, {0.5f, 0.97f}}, p.C(1.0f, 0.9f, 0.92f));
  p.Circle(0.5f, 0.54f, 0.27f, p.C(0.9f, 0.18f, 0.36f));
  p.Ellipse(0.5f, 0.73f, 0.16f, 0.06f, 0, p.C(0.98f, 0.75f, 0.82f));
  // Covers the upper part of the pale ellipse, leaving a crescent near the root.
  p.Circle(0.5f, 0.54f, 0.2f, p.C(0.93f, 0.24f, 0.42f));
  p.Ellipse(0.4f, 0.44f, 0.07f, 0.04f, -35, p.C(1, 1, 1, 0.45f));
}

void Crate(const Pen& p, bool open) {
  ImU32 wood = p.C(0.73f, 0.48f, 0.23f), light = p.C(0.84f, 0.6f, 0.3f), dark = p.C(0.45f, 0.27f, 0.1f);
  if (open) {
    // Each triple is a centre and a size r; the star's radii are 1.4 and 0.6 times r, so 0.05
    // gives 0.07 and 0.03.
    for (auto [u, v, r] : {std::array<float, 3>{0.3f, 0.16f, 0.05f}, {0.7f, 0.12f, 0.045f}, {0.5f, 0.06f, 0.06f}})
      p.Star(u, v, r * 1.4f, r * 0.6f, p.C(1.0f, 0.9f, 0.35f));
    // The raised lid and the opening come before the body, which then overlaps the opening's lower
    // edge at 0.42.
    p.Poly({{0.16f, 0.36f}, {0.84f, 0.36f}, {0.9f, 0.18f}, {0.1f, 0.18f}}, light);
    p.Line(0.1f, 0.18f, 0.9f, 0.18f, dark, 0.025f);
    p.Box(0.12f, 0.36f, 0.88f, 0.44f, p.C(0.3f, 0.17f, 0.07f));
    p.Box(0.16f, 0.36f, 0.84f, 0.42f, p.C(1.0f, 0.86f, 0.4f, 0.5f));
  }
  p.Box(0.12f, 0.42f, 0.88f, 0.88f, wood, 0.03f);
  p.Frame(0.12f, 0.42f, 0.88f, 0.88f, dark, 0.03f, 0.03f);
  p.Line(0.37f, 0.44f, 0.37f, 0.86f, dark, 0.02f);
  p.Line(0.63f, 0.44f, 0.63f, 0.86f, dark, 0.02f);
  if (!open) {
    // The closed lid is wider than the body and painted after it, to cover its top edge and the
    // ends of the plank lines.
    p.Box(0.08f, 0.28f, 0.92f, 0.44f, light, 0.03f);
    p.Frame(0.08f, 0.28f, 0.92f, 0.44f, dark, 0.03f, 0.03f);
    p.Box(0.44f, 0.38f, 0.56f, 0.52f, p.C(0.98f, 0.8f, 0.25f), 0.02f);
    p.Circle(0.5f, 0.45f, 0.02f, dark);
  } else {
    // Comes after the body so that the rim of the opening stays whole.
    p.Frame(0.12f, 0.36f, 0.88f, 0.44f, dark, 0.025f);
  }
}

void Gear(const Pen& p) {
  ImU32 metal = p.C(0.72f, 0.75f, 0.8f), dark = p.C(0.45f, 0.48f, 0.55f);
  for (int k = 0; k < 8; ++k) {
    float a = static_cast<float>(k) * kPi / 4, c = std::cos(a), s = std::sin(a);
    // Maps a point given along and across the tooth to the unit square, turned about the centre.
    // For k = 2 (90 degrees), at(0.46, 0) is (0.5, 0.96).
    auto at = [&](float along, float across) { return ImVec2{0.5f + along * c - across * s, 0.5f + along * s + across * c}; };
    p.Poly({at(0.26f, -0.07f), at(0.46f, -0.05f), at(0.46f, 0.05f), at(0.26f, 0.07f)}, metal);
  }
  // Covers the teeth's inner ends, which start at 0.26, inside this radius.
  p.Circle(0.5f, 0.5f, 0.33f, metal);
  p.Ring(0.5f, 0.5f, 0.2f, dark, 0.05f);
  p.Circle(0.5f, 0.5f, 0.1f, dark);
}

}  // namespace

void SpritePainter::Paint(ImDrawList* list, SpriteShape shape, float x, float y, float w, float h, Color tint) {
  Pen p{list, x, y, w, h, tint};
  // Corner radius in pixels: a fifth of the shorter side, capped at 24 from 120 pixels up, so
  // large panels do not get bulging corners.
  const float round = std::min(std::min(w, h) * 0.2f, 24.0f);
  switch (shape) {
    case SpriteShape::Square:
      list->AddRectFilled(p.P(0, 0), p.P(1, 1), p.C(1, 1, 1));
      break;
    case SpriteShape::Panel:
      list->AddRectFilled(p.P(0, 0), p.P(1, 1), p.C(1, 1, 1), round);
      break;
    case SpriteShape::Button: {
      // Height of the darker lip below the face: 4 pixels for a 50 pixel button, and never under
      // 2, so it still shows on small ones.
      float drop = std::max(2.0f, h * 0.08f);
      list->AddRectFilled({x, y + drop}, {x + w, y + h}, p.C(0.55f, 0.55f, 0.55f), round);
      list->AddRectFilled({x, y}, {x + w, y + h - drop}, p.C(1, 1, 1), round);
      list->AddRectFilled({x + round * 0.5f, y + h * 0.08f}, {x + w - round * 0.5f, y + h * 0.42f}, p.C(1, 1, 1, 0.22f),
                          round * 0.6f);
      break;
    }
    case SpriteShape::Bar:
      // Half the shorter side makes the ends full half circles.
      list->AddRectFilled(p.P(0, 0), p.P(1, 1), p.C(1, 1, 1), std::min(w, h) * 0.5f);
      break;
    case SpriteShape::Circle:
      p.Circle(0.5f, 0.5f, 0.5f, p.C(1, 1, 1));
      break;
    case SpriteShape::Ring:
      // The stroke is centred on the radius, so it reaches 0.44 + 0.05 = 0.49 and stays inside the
      // box.
      p.Ring(0.5f, 0.5f, 0.44f, p.C(1, 1, 1), 0.1f);
      break;
    case SpriteShape::Star:
      p.Star(0.5f, 0.54f, 0.5f, 0.22f, p.C(0.82f, 0.55f, 0.05f));
      p.Star(0.5f, 0.54f, 0.42f, 0.185f, p.C(1.0f, 0.84f, 0.2f));
      p.Ellipse(0.42f, 0.38f, 0.08f, 0.035f, -30, p.C(1, 1, 1, 0.5f));
      break;
    case SpriteShape::Coin:
      Coin(p);
      break;
    case SpriteShape::Key:
      Key(p);
      break;
    case SpriteShape::Carrot:
      Carrot(p);
      break;
    case SpriteShape::Onion:
      Onion(p);
      break;
    case SpriteShape::Radish:
      Radish(p);
      break;
    case SpriteShape::BoxOpen:
      Crate(p, true);
      break;
    case SpriteShape::BoxClosed:
      Crate(p, false);
      break;
    case SpriteShape::Bolt:
      // The zigzag is not convex, so it is made of two pieces that overlap in the middle. They are
      // listed in opposite windings, which Fill evens out.
      p.Poly({{0.6f, 0.04f}, {0.2f, 0.56f}, {0.5f, 0.56f}, {0.56f, 0.46f}}, p.C(1.0f, 0.85f, 0.2f));
      p.Poly({{0.46f, 0.42f}, {0.8f, 0.42f}, {0.38f, 0.96f}, {0.44f, 0.56f}}, p.C(1.0f, 0.85f, 0.2f));
      break;
    case SpriteShape::Plus:
      p.Box(0.4f, 0.12f, 0.6f, 0.88f, p.C(1, 1, 1), 0.05f);
      p.Box(0.12f, 0.4f, 0.88f, 0.6f, p.C(1, 1, 1), 0.05f);
      break;
    case SpriteShape::Close:
      p.Line(0.2f, 0.2f, 0.8f, 0.8f, p.C(1, 1, 1), 0.16f);
      p.Line(0.8f, 0.2f, 0.2f, 0.8f, p.C(1, 1, 1), 0.16f);
      break;
    case SpriteShape::Check: {
      std::array<ImVec2, 3> pts{p.P(0.14f, 0.52f), p.P(0.4f, 0.78f), p.P(0.86f, 0.24f)};
      // One open polyline instead of two lines, so the corner is joined.
      list->AddPolyline(pts.data(), 3, p.C(1, 1, 1), 0, p.S(0.15f));
      break;
    }
    case SpriteShape::Lock:
      // With y down, the angles from pi to 2 pi trace the upper half: from the left end over the
      // top to the right.
      list->PathArcTo(p.P(0.5f, 0.42f), p.S(0.2f), kPi, 2 * kPi, 16);
      list->PathStroke(p.C(0.7f, 0.72f, 0.78f), 0, p.S(0.09f));
      p.Line(0.3f, 0.42f, 0.3f, 0.5f, p.C(0.7f, 0.72f, 0.78f), 0.09f);
      p.Line(0.7f, 0.42f, 0.7f, 0.5f, p.C(0.7f, 0.72f, 0.78f), 0.09f);
      // Painted over the lower ends of the shackle's legs, which run to 0.5.
      p.Box(0.18f, 0.48f, 0.82f, 0.92f, p.C(0.98f, 0.76f, 0.22f), 0.08f);
      p.Circle(0.5f, 0.64f, 0.07f, p.C(0.5f, 0.32f, 0.08f));
      p.Box(0.47f, 0.66f, 0.53f, 0.8f, p.C(0.5f, 0.32f, 0.08f));
      break;
    case SpriteShape::Gear:
      Gear(p);
      break;
    case SpriteShape::Blades:
      for (int k = 0; k < 3; ++k) {
        // Kept in degrees for Ellipse, while r is the same angle in radians for the sine and
        // cosine. The extra 12 degrees twist each blade off its spoke.
        float a = static_cast<float>(k) * 120.0f;
        float r = a * kPi / 180.0f;
        p.Ellipse(0.5f + 0.22f * std::cos(r), 0.5f + 0.22f * std::sin(r), 0.24f, 0.08f, a + 12, p.C(0.8f, 0.83f, 0.88f));
      }
      // The hub hides where the blades meet: each is 0.24 long from a centre 0.22 out, so they
      // cross the middle.
      p.Circle(0.5f, 0.5f, 0.1f, p.C(0.45f, 0.48f, 0.55f));
      break;
  }
}

}  // namespace platform::ui
