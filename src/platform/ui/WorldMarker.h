#pragma once
// Points the player at places in the world. Over each target the main camera sees, a
// badge (a round plate with an icon and a tail pointing down at the target) bobs a
// little, kept inside the box's free area (below the top bar); a target off the screen
// or behind the camera, with `edgeArrow` on, gets its badge at the edge of the widget's
// box instead, with an arrow its way. Without
// `edgeArrow` a target off the screen shows nothing (a sign that only matters in view).
// The targets are set by code; the look is scene data. Sizes are UI units.
#include <optional>
#include <vector>

#include "platform/core/AssetRef.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

class WorldMarker : public Widget {
 public:
  AssetRef<Sprite> icon;
  Color color{1, 1, 1, 1};      // the plate
  Color rimColor{0, 0, 0, 0.75f};
  Color iconColor{1, 1, 1, 1};
  float size = 64;              // the plate's diameter
  // Space kept free at the box's edges for an edge badge: the sides and bottom, and the
  // top, where a heads-up bar usually sits.
  float margin = 24;
  float topMargin = 24;
  Vector3 offset{0, 1.5f, 0};   // world units from the target's position to the badge's tail
  bool edgeArrow = true;
  float bobHeight = 0.12f;      // of `size`
  float bobPeriod = 1.2f;       // seconds

  std::vector<Ref<SceneObject>> targets;

  // Where the badge of a target at `target` goes in `box` at `unit` pixels per UI unit
  // (its tail at target + offset); none when it is not to be shown (no camera filming,
  // or off the screen without edgeArrow). Whether it is in view is the target's own
  // point's matter: a gate whose badge would reach under the top bar is still in view.
  struct Badge {
    Vector2 centre;       // of the plate, pixels
    bool onScreen = true;
    Vector2 direction;    // off the screen: the unit direction of the arrow, y down
  };
  std::optional<Badge> Place(Vector3 worldPoint, ScreenBox box, float unit) const;

  void Describe(Fields& f) override;

 protected:
  void Draw(UiPainter& painter, const Placement& at, Color tint) const override;
};

}  // namespace platform::ui
