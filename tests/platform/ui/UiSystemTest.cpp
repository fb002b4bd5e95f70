/*
 * Checks that the UI layout and hit testing follow the scene as it changes, with nothing left over
 * from an earlier frame. The first test destroys widgets and unloads the scene between hit tests.
 * The second applies a table of tree changes to two identical trees, one laid out before the
 * change and one not, and expects the same layout from both. Snapshots turn layouts into plain
 * values that can be compared and printed after their scene is gone.
 */
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace platform::testing {
namespace {

TEST(UiSystem, HitTestBetweenFramesNeverReachesADestroyedWidget) {
  SceneHarness h;
  auto& canvas = MakeCanvas(h);
  auto& back = MakeAt<ui::Image>(h, canvas.Owner(), "Back", 0, 0, 600, 600);
  auto& popup = MakeAt<ui::Image>(h, canvas.Owner(), "Popup", 100, 100, 200, 200);
  auto* ui = h.world().System<ui::UiSystem>();
  // Canvas y goes up and screen y goes down, so this is pixel (150, 570). Both images cover it,
  // and the popup, made later, is on top.
  Vector2 at = ScreenAt(150, 150);
  h.Step();
  EXPECT_EQ(ui->HitTest(at), &popup);
  h.world().Destroy(popup.Owner());
  h.Step();
  EXPECT_EQ(ui->HitTest(at), &back);
  // A scene load frees everything after the overlay drew it.
  h.world().AtEndOfFrame([&] { h.world().UnloadScene(); });
  h.Step();
  // No step has run since the unload, so the hit test itself must not return a widget from the
  // last drawn frame.
  EXPECT_EQ(ui->HitTest(at), nullptr);
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

// What a layout shows: each widget's object, box and tint, in drawing order.
struct Shown {
  std::string path;
  float x, y, width, height;
  float r, g, b, a;
  bool operator==(const Shown&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << s.path << " [" << s.x << ", " << s.y << ", " << s.width << " x " << s.height << "] tint " << s.r << " "
              << s.g << " " << s.b << " " << s.a;
  }
};

// Copies the values out of the layout, since the widget pointers in it die with the harness, while
// the first snapshot is compared after that.
std::vector<Shown> Snapshot(ui::UiSystem& ui) {
  std::vector<Shown> out;
  for (const auto& it : ui.Layout()) {
    const ui::ScreenBox& b = it.at.box;
    out.push_back({it.widget->Owner().Path(), b.x, b.y, b.width, b.height, it.tint.r, it.tint.g, it.tint.b, it.tint.a});
  }
  return out;
}

struct TreeChange {
  const char* name;
  // A plain function pointer, so a change can capture nothing and must look its objects up by path
  // in the harness it is given. That lets one change be applied to both trees.
  void (*apply)(SceneHarness& h);
};

// Two canvases, a group with a hidden panel and a widget without a rect, and a widget
// outside any canvas.
void BuildTree(SceneHarness& h) {
  auto& a = MakeCanvas(h, "A");
  auto& b = MakeCanvas(h, "B");
  b.sortOrder = 1;
  MakeAt<ui::Image>(h, a.Owner(), "A1", 0, 0, 100, 100);
  MakeAt<ui::Image>(h, a.Owner(), "A2", 50, 50, 100, 100);
  auto& group = MakeAt(h, a.Owner(), "Group", 200, 200, 300, 300);
  MakeAt<ui::Image>(h, group.Owner(), "G1", 10, 10, 50, 50);
  auto& hidden = MakeAt(h, group.Owner(), "Hidden", 0, 0, 80, 80);
  MakeAt<ui::Image>(h, hidden.Owner(), "H1", 5, 5, 20, 20);
  // Hidden from the start, so H1 enters the layout only in the case that shows this panel.
  hidden.Owner().SetActive(false);
  h.MakeWith<ui::Image>("Bare", &group.Owner());
  MakeAt<ui::Image>(h, b.Owner(), "B1", 400, 0, 100, 100);
  h.Make("Loose").Add<ui::Image>();
}

// The path must name an existing object, because the result is dereferenced at once.
SceneObject& At(SceneHarness& h, const char* path) { return *h.world().FindByPath(path); }

TEST(UiSystem, LayoutAfterATreeChangeIsTheLayoutOfTheChangedTree) {
  const TreeChange changes[] = {
      {"re-parented to the other canvas", [](SceneHarness& h) { At(h, "A/A1").SetParent(&At(h, "B"), false); }},
      {"re-parented out of every canvas", [](SceneHarness& h) { At(h, "A/Group").SetParent(nullptr, false); }},
      {"a loose widget put under a canvas", [](SceneHarness& h) { At(h, "Loose").SetParent(&At(h, "A"), false); }},
      {"moved among its siblings", [](SceneHarness& h) { At(h, "A/A2").SetAsFirstSibling(); }},
      {"a hidden panel shown", [](SceneHarness& h) { At(h, "A/Group/Hidden").SetActive(true); }},
      {"a group hidden", [](SceneHarness& h) { At(h, "A/Group").SetActive(false); }},
      {"an object made", [](SceneHarness& h) { MakeAt<ui::Image>(h, At(h, "A/Group"), "New", 0, 0, 10, 10); }},
      {"a widget added", [](SceneHarness& h) { At(h, "A/Group/G1").Add<ui::Image>(); }},
      {"a rect added", [](SceneHarness& h) { At(h, "A/Group/Bare").Add<ui::Rect>().sizeDelta = {20, 20}; }},
      {"a button added above", [](SceneHarness& h) { At(h, "A/Group").Add<ui::Button>().normalColor = {0.5f, 0.5f, 0.5f, 1}; }},
      {"a canvas added inside", [](SceneHarness& h) { At(h, "A/Group").Add<ui::Canvas>(); }},
      {"a widget destroyed", [](SceneHarness& h) { h.world().Destroy(At(h, "A/A1")); }},
      {"a rect destroyed", [](SceneHarness& h) { h.world().Destroy(*At(h, "A/Group").Get<ui::Rect>()); }},
      {"canvases re-sorted", [](SceneHarness& h) { At(h, "B").Get<ui::Canvas>()->sortOrder = -1; }},
      {"a canvas disabled", [](SceneHarness& h) { At(h, "A").Get<ui::Canvas>()->SetEnabled(false); }},
  };
  for (const TreeChange& change : changes) {
    SCOPED_TRACE(change.name);
    std::vector<Shown> fresh, before, after;
    {
      SceneHarness h;
      BuildTree(h);
      change.apply(h);
      fresh = Snapshot(*h.world().System<ui::UiSystem>());
    }
    {
      SceneHarness h;
      BuildTree(h);
      auto& ui = *h.world().System<ui::UiSystem>();
      // Laying out before the change is what gives the system old state to hold on to. Without
      // this call, the second tree would be in the same position as the first and the comparison
      // would prove nothing.
      before = Snapshot(ui);
      change.apply(h);
      after = Snapshot(ui);
    }
    // A change that leaves the layout as it was would let a stale result pass the next check, so a
    // new table entry must alter at least one path, box, tint or the order.
    EXPECT_NE(before, fresh);  // the change shows
    EXPECT_EQ(after, fresh);
  }
}

}  // namespace
}  // namespace platform::testing
