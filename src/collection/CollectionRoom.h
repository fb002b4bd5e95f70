#pragma once
// The room of found collectibles: one piece per item id, filmed by a camera of its own,
// shown one at a time; a newly found item waits in newListItems until its reward (1000
// money) is claimed. Found items, claims and the new-item list are saved.
#include <map>
#include <vector>

#include "collection/ClaimPayout.h"
#include "collection/CollectionRoomItem.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ClaimedInstance.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "world/Items.h"

class CollectionRoom : public platform::Behaviour {
 public:
  // The first room created while the slot is empty or destroyed.
  static platform::ClaimedInstance<CollectionRoom> instance;

  std::map<int, platform::Ref<CollectionRoomItem>> listCollectionAll;
  std::vector<int> newListItems;
  platform::Ref<platform::SceneObject> posShowItem;
  platform::Ref<platform::Camera> cameraCollection;
  platform::Ref<platform::Camera> mainCamera;
  platform::Ref<platform::SceneObject> activatePanel;
  platform::Ref<platform::SceneObject> canvasMenu;
  int currentShowItem = 0;
  std::vector<platform::Ref<Items>> itemsInScene;
  // Optional labels on the room's canvas: how many pieces are found ("3/8"), and the
  // name of the piece on show once it is found ("???" before).
  platform::Ref<platform::ui::Text> countText;
  platform::Ref<platform::ui::Text> nameText;
  // Optional: shows a claim's money flying to the room's balance.
  platform::Ref<ClaimPayout> payout;

  void AddNewItem(int id);
  void ShowCollection(bool show);
  void BtnScroll(bool left);
  void ActivateItem();
  void ShowItem();
  int GetNotActivateObject(int id) const;

  // Found pieces and all pieces.
  int FoundCount() const;
  // What the labels read for the piece on show.
  static constexpr const char* kUnknownName = "???";

  // The pieces in the order they were gathered at creation.
  const std::vector<platform::Ref<CollectionRoomItem>>& Pieces() const { return order_; }

  void Describe(platform::Fields& f) override;
  // Written at pause and destruction, and by the level exit (a game ended during the
  // fade keeps what the level found).
  void SaveGame();

 protected:
  void OnCreate() override;
  void OnAppPause(bool paused) override;
  void OnDestroy() override;

 private:
  CollectionRoomItem* Piece(int id) const;
  void WriteLabels();
  void LoadGame();

  std::vector<platform::Ref<CollectionRoomItem>> order_;
};
