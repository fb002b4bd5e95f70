/*
 * Keeps the found and claimed flags on the pieces themselves and the ids awaiting a reward in
 * newListItems. AddNewItem marks a piece found and queues its id, ShowItem offers the claim panel
 * for a queued id, and ActivateItem pays and clears it. OnCreate must gather the pieces before it
 * loads, since LoadGame writes the saved flags onto them; SaveGame later collects the ids from
 * those same flags. currentShowItem is both the id on show and the position that scrolling steps
 * through.
 */
#include "collection/CollectionRoom.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "save/SaveDataCollection.h"
#include "save/SaveSlot.h"
#include "ui/UIManager.h"

using namespace platform;

ClaimedInstance<CollectionRoom> CollectionRoom::instance;

void CollectionRoom::Describe(Fields& f) {
  f.Field("newListItems", newListItems);
  f.Field("posShowItem", posShowItem);
  f.Field("cameraCollection", cameraCollection);
  f.Field("activatePanel", activatePanel);
  f.Field("canvasMenu", canvasMenu);
  f.Field("countText", countText);
  f.Field("nameText", nameText);
  f.Field("payout", payout);
}

void CollectionRoom::OnCreate() {
  instance.Claim(*this);
  mainCamera = Camera::MainCamera();
  // Pieces on show slide to this point, centred in the room camera's view at depth 3.
  if (posShowItem && cameraCollection) posShowItem->SetPosition(cameraCollection->ViewportToWorld(0.5f, 0.5f, 3));
  for (CollectionRoomItem* piece : Owner().FindAllInChildren<CollectionRoomItem>()) {
    if (!listCollectionAll.emplace(piece->id, piece).second) {
      // The room steps through ids one by one: a second piece with an id cannot be shown.
      Log::Error("collection room " + Owner().Path() + ": two pieces carry id " + std::to_string(piece->id) +
                 "; " + piece->Owner().Path() + " is left out");
      continue;
    }
    order_.emplace_back(piece);
  }
  // Needs order_ filled, and must come before the loop below, which reads the restored activated
  // flags to remove collectibles that were already found.
  LoadGame();
  itemsInScene.clear();
  for (Items* item : GetWorld().FindAll<Items>()) {
    itemsInScene.emplace_back(item);
    if (CollectionRoomItem* piece = Piece(item->id); piece && piece->activated) Destroy(item->Owner());
  }
}

CollectionRoomItem* CollectionRoom::Piece(int id) const {
  auto it = listCollectionAll.find(id);
  return it == listCollectionAll.end() ? nullptr : it->second.Get();
}

// A negative id asks for the item waiting at the front; any other id asks whether that one is
// waiting, and comes back unchanged if so. With 4 and 2 queued, -1 gives 4, 2 gives 2 and 5 gives
// -1.
int CollectionRoom::GetNotActivateObject(int id) const {
  if (id < 0) return newListItems.empty() ? -1 : newListItems.front();
  return std::find(newListItems.begin(), newListItems.end(), id) != newListItems.end() ? id : -1;
}

int CollectionRoom::FoundCount() const {
  int n = 0;
  for (const auto& ref : order_)
    if (ref && ref->activated) ++n;
  return n;
}

void CollectionRoom::WriteLabels() {
  if (countText) countText->SetText(std::to_string(FoundCount()) + "/" + std::to_string(order_.size()));
  if (nameText) {
    CollectionRoomItem* piece = Piece(currentShowItem);
    nameText->SetText(piece && piece->activated && !piece->itemName.empty() ? piece->itemName : kUnknownName);
  }
}

void CollectionRoom::ShowItem() {
  CollectionRoomItem* piece = Piece(currentShowItem);
  // An id without a piece (a saved list from a room laid out differently) shows nothing.
  if (piece) piece->Show(posShowItem.Get());
  bool isNew = piece && GetNotActivateObject(piece->id) == piece->id;
  if (activatePanel) activatePanel->SetActive(isNew);
  WriteLabels();
}

void CollectionRoom::ShowCollection(bool show) {
  // The piece last shown goes home first, because currentShowItem may change below and that piece
  // would then stay at the show point.
  if (CollectionRoomItem* piece = Piece(currentShowItem)) piece->Show(nullptr);
  if (show) {
    int first = GetNotActivateObject(-1);
    // With nothing new waiting, the room reopens on the piece shown last.
    if (first >= 0) currentShowItem = first;
    ShowItem();
    if (cameraCollection) cameraCollection->SetEnabled(true);
    if (mainCamera) mainCamera->SetEnabled(false);
    if (canvasMenu) canvasMenu->SetActive(true);
  } else {
    if (cameraCollection) cameraCollection->SetEnabled(false);
    if (mainCamera) mainCamera->SetEnabled(true);
    if (canvasMenu) canvasMenu->SetActive(false);
  }
}

void CollectionRoom::BtnScroll(bool left) {
  if (listCollectionAll.empty()) return;
  if (CollectionRoomItem* piece = Piece(currentShowItem)) piece->Show(nullptr);
  currentShowItem += left ? -1 : 1;
  // Ids are stepped as 0 to size - 1: with 8 pieces, going right from 7 gives 8, which returns to
  // 0.
  if (currentShowItem < 0 || currentShowItem >= static_cast<int>(listCollectionAll.size())) currentShowItem = 0;
  ShowItem();
}

void CollectionRoom::AddNewItem(int id) {
  if (id < 0) return;
  newListItems.push_back(id);
  if (CollectionRoomItem* piece = Piece(id)) piece->Activate();
  WriteLabels();
}

void CollectionRoom::ActivateItem() {
  if (CollectionRoomItem* piece = Piece(currentShowItem)) {
    // A reward is paid once: an item found a second time (two copies of its collectible,
    // or the control bound where the panel is not the only way in) pays nothing more, and
    // none of its entries stays behind to bring the panel back.
    bool paid = piece->takedMoney;
    piece->takedMoney = true;
    std::erase(newListItems, currentShowItem);
    if (!paid && UIManager::instance) {
      // Read ahead of AddMoney so the payout gets both the old and the new balance; the money is
      // already added when the coins set off.
      const int before = UIManager::instance->countMoney;
      UIManager::instance->AddMoney(1000);
      if (payout) payout->Play(before, UIManager::instance->countMoney);
    }
  }
  if (activatePanel) activatePanel->SetActive(false);
}

void CollectionRoom::OnAppPause(bool paused) {
  if (paused) SaveGame();
}

void CollectionRoom::OnDestroy() { SaveGame(); }

void CollectionRoom::LoadGame() {
  SaveDataCollection data;
  // Without a loaded save, the scene's own list and flags stand.
  if (SaveSlot::kCollection.Load(data) != SaveFileStatus::Loaded) return;
  newListItems = data.newListItems;
  for (const auto& ref : order_) {
    CollectionRoomItem* piece = ref.Get();
    if (!piece) continue;
    auto has = [&](const std::vector<int32_t>& ids) { return std::find(ids.begin(), ids.end(), piece->id) != ids.end(); };
    // Flags are only raised here, so those set in the scene survive. No recolouring is needed: the
    // piece reads activated in its OnStart to decide on the dark tint.
    if (has(data.addedListItems)) piece->activated = true;
    if (has(data.takedMoneyListItems)) piece->takedMoney = true;
  }
  SaveSlot::kCollection.LogLoaded();
}

void CollectionRoom::SaveGame() {
  SaveDataCollection data;
  data.newListItems.assign(newListItems.begin(), newListItems.end());
  for (const auto& ref : order_) {
    CollectionRoomItem* piece = ref.Get();
    if (!piece) continue;
    if (piece->activated) data.addedListItems.push_back(piece->id);
    if (piece->takedMoney) data.takedMoneyListItems.push_back(piece->id);
  }
  SaveSlot::kCollection.Save(data);
}
