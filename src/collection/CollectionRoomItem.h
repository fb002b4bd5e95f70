#pragma once
// One display piece of the collection room: a silhouette until its collectible is found,
// then in its own colours; it slides to the room's show point and back.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/Text.h"

class CollectionRoomItem : public platform::Behaviour {
 public:
  platform::Vector3 startPos;
  platform::Vector3 startScale = platform::Vector3::One();
  bool activated = false;
  bool takedMoney = false;
  int id = 0;
  float scaleOffset = 1;
  // What the room calls the piece once it is found.
  std::string itemName;
  // Optional: a label under the piece on its shelf, reading itemName once the piece is
  // found (the piece on show is named by the room's own caption).
  platform::Ref<platform::ui::Text> label;

  // To the target's position at scaleOffset, or back to its place when target is null.
  void Show(platform::SceneObject* target);
  // Back to the piece's own colours (those its drawers had before the first tint).
  void Activate();

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;

 private:
  void Tint(platform::Color color);
  void UpdateLabel();
  void Restore();
  void RememberColors();

  // The piece's own look: its colours live in its materials, so a silhouette has to
  // remember them to give them back (white would wash every part out to one colour).
  struct OwnColor {
    platform::Ref<platform::MeshDrawer> drawer;
    platform::Color color;
  };
  std::vector<OwnColor> ownColors_;
  bool remembered_ = false;
  bool onShow_ = false;
};
