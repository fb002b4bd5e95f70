/*
 * Passes boost, level-progress, collection and fade requests on to the scene objects assigned to
 * the manager; where a reference is empty, that part of the call does nothing. Slider values,
 * particles and sprites live in those objects, not in the manager. Opening the collection also
 * locks the vehicle and hides the menu canvas, and closing it undoes both through the same method.
 */
#include "collection/CollectionRoom.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiTweens.h"
#include "ui/BoosUIIcon.h"
#include "ui/ProgressLevel.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"

using namespace platform;

void UIManager::ShowBoostUI(bool show, BoostType type) {
  if (boostUIIcon) boostUIIcon->ShowBoostIcon(show, type);
}

void UIManager::UpdateBoost(float value) {
  if (sliderBoost) sliderBoost->SetValue(value);
}

void UIManager::ShowBoost() {
  if (ps_Boost) ps_Boost->Play();
  if (boostText) boostText->SetActive(true);
}

void UIManager::StartResetBoost() {
  if (sliderBoost) ui::UiTweens::Value(*sliderBoost, 0, 1);
  if (ps_Boost) ps_Boost->Stop();
}

void UIManager::SetUpLevelProgress(int maxValue) {
  if (levelProgress) levelProgress->SetupSlider(maxValue);
}

void UIManager::UpdateLevelProgress(int value) {
  if (levelProgress) levelProgress->UpdateSlider(value);
}

Vector3 UIManager::GetPosCollection() const {
  if (!collectionBtn) return {};
  Vector2 p = ui::UiLayout::Of(*collectionBtn).pivot;
  return {p.x, p.y, 0};
}

void UIManager::ShowNewCollectionEffect(bool show) {
  if (!collectionBtn) return;
  // A button without an Image keeps its look, but the badge and the particles still follow `show`.
  if (auto* image = collectionBtn->Get<ui::Image>()) image->SetSprite(show ? openCollectionSprite.value : closeCollectionSprite);
  if (newCollectionMark) newCollectionMark->SetActive(show);
  if (!ps_collectionBtn) return;
  if (show)
    ps_collectionBtn->Play();
  else
    ps_collectionBtn->Stop();
}

void UIManager::OnShowCollection(bool show) {
  // Without a room there is nothing to show or to close it again: hiding the display and
  // stopping the vehicle would leave the player stuck.
  if (!CollectionRoom::instance) return;
  if (player)
    if (auto* vehicle = player->Get<Character>()) vehicle->lockMove = show;
  if (canvasMenu) canvasMenu->SetActive(!show);
  // Cleared on closing as well as on opening, so an effect raised while the room was open does not
  // outlast the visit.
  ShowNewCollectionEffect(false);
  CollectionRoom::instance->ShowCollection(show);
}

void UIManager::FaderStart(int endValue, float time) {
  if (fader) ui::UiTweens::Fade(*fader, static_cast<float>(endValue), time);
}
