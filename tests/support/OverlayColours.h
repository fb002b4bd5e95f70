#pragma once
// What the UI painted into this frame's ImGui overlay, for tests that look at colours.
#include <imgui.h>

#include "platform/core/Color.h"

namespace platform::testing {

// How many vertices of this frame's overlay carry exactly `c` (ImGui's packed colour).
inline int VerticesOfColour(Color c) {
  auto b = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  const ImU32 packed = IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
  int n = 0;
  for (const ImDrawVert& v : ImGui::GetBackgroundDrawList()->VtxBuffer) n += v.col == packed;
  return n;
}

}  // namespace platform::testing
