/*
 * Switches one piece between a black silhouette and its own material colours, and tweens it
 * between its shelf and a target. OnStart records the resting place and scale that Show(nullptr)
 * returns to, and darkens a piece not yet found.
 */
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
  f.Field("itemName", itemName);
  f.Field("label", label);
}

void CollectionRoomItem::OnStart() {
  startPos = Owner().Position();
  startScale = Owner().LocalScale();
  if (!activated) Tint(Color(0, 0, 0, 1));
  UpdateLabel();
}

void CollectionRoomItem::UpdateLabel() {
  if (!label) return;
  label->SetText(itemName);
  // Hidden while the piece is on show, so Show has to set onShow_ before it calls UpdateLabel.
  label->SetEnabled(activated && !onShow_ && !itemName.empty());
}

void CollectionRoomItem::RememberColors() {
  // Colours are read only once: a second pass after the tint would record black as the piece's
  // own.
  if (remembered_) return;
  remembered_ = true;
  // The piece's look may sit on a child model; every drawer of it counts.
  for (MeshDrawer* drawer : Owner().FindAllInChildren<MeshDrawer>(true))
    ownColors_.push_back({Ref<MeshDrawer>(drawer), drawer->material.color});
}

void CollectionRoomItem::Tint(Color color) {
  RememberColors();
  for (auto& own : ownColors_)
    if (MeshDrawer* drawer = own.drawer.Get()) drawer->material.color = color;
}

void CollectionRoomItem::Restore() {
  RememberColors();
  for (auto& own : ownColors_)
    if (MeshDrawer* drawer = own.drawer.Get()) drawer->material.color = own.color;
}

void CollectionRoomItem::Show(SceneObject* target) {
  onShow_ = target != nullptr;
  UpdateLabel();
  if (target) {
    Tween::Move(Owner(), target->Position(), 0.5f);
    Tween::Scale(Owner(), {scaleOffset, scaleOffset, scaleOffset}, 0.5f);
  } else {
    Tween::Move(Owner(), startPos, 0.5f);
    Tween::Scale(Owner(), startScale, 0.5f);
  }
}

void CollectionRoomItem::Activate() {
  // Restore records the colours itself if no tint has run yet; with activated then set, a later
  // OnStart leaves the piece untinted.
  Restore();
  activated = true;
  UpdateLabel();
}
