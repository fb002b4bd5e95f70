#include "platform/render/ImGuiLayer.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>

namespace platform::testing {
namespace {

// SDL's back end hands ImGui the window in points with a framebuffer scale; the UI painter
// draws in screen pixels. On a phone's page (390x844 CSS pixels at ratio 3) the frame must
// be the 1170x2532 pixels, unscaled, with the pointer in the same pixels: otherwise the HUD
// is drawn three times too large and runs off the right of the screen.
TEST(ImGuiLayer, AFrameInPointsBecomesTheScreensPixelsPointerIncluded) {
  struct Case {
    ImVec2 points, scale, mouse;
    int pixelWidth, pixelHeight;
    ImVec2 mouseInPixels;
  };
  const Case cases[] = {
      {{390, 844}, {3, 3}, {100, 200}, 1170, 2532, {300, 600}},   // a phone's page
      {{1280, 720}, {1, 1}, {640, 360}, 1280, 720, {640, 360}},   // a desktop window: unchanged
      {{640, 360}, {2, 2}, {-FLT_MAX, -FLT_MAX}, 1280, 720, {-FLT_MAX, -FLT_MAX}},  // no pointer
  };
  ImGuiLayer layer;
  layer.MakeCurrent();
  for (const Case& c : cases) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = c.points;
    io.DisplayFramebufferScale = c.scale;
    io.MousePos = c.mouse;
    ImGuiLayer::UsePixels(c.pixelWidth, c.pixelHeight);
    EXPECT_EQ(io.DisplaySize.x, c.pixelWidth);
    EXPECT_EQ(io.DisplaySize.y, c.pixelHeight);
    EXPECT_EQ(io.DisplayFramebufferScale.x, 1);
    EXPECT_EQ(io.DisplayFramebufferScale.y, 1);
    EXPECT_EQ(io.MousePos.x, c.mouseInPixels.x) << c.pixelWidth;
    EXPECT_EQ(io.MousePos.y, c.mouseInPixels.y) << c.pixelWidth;
  }
}

}  // namespace
}  // namespace platform::testing
