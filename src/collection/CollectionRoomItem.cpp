#include "collection/CollectionRoomItem.h"

#include "platform/core/SceneObject.h"
#include "platform/render/MeshDrawer.h"
#include "platform/tween/Tween.h"

using namespace platform;

void CollectionRoomItem::Describe(Fields& f) {
  f.Field("activated", activated);
  f.Field("takedMoney", takedMoney);
  f.Field("id", id);
  f.Field("scaleOffset", scaleOffset);
}

void CollectionRoomItem::OnStart() {
  startPos = Owner().Position();
  startScale = Owner().LocalScale();
  if (!activated) Tint(Color(0, 0, 0, 1));
}

void CollectionRoomItem::Tint(Color color) {
  // The piece's look may sit on a child model; every drawer of it is tinted.
  for (MeshDrawer* drawer : Owner().FindAllInChildren<MeshDrawer>(true)) drawer->material.color = color;
}

void CollectionRoomItem::Show(SceneObject* target) {
  if (target) {
    Tween::Move(Owner(), target->Position(), 0.5f);
    Tween::Scale(Owner(), {scaleOffset, scaleOffset, scaleOffset}, 0.5f);
  } else {
    Tween::Move(Owner(), startPos, 0.5f);
    Tween::Scale(Owner(), startScale, 0.5f);
  }
}

void CollectionRoomItem::Activate() {
  Tint(Color::White());
  activated = true;
}
