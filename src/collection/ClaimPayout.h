#pragma once
// The collection room's balance and the show of a claim: the room hides the HUD, so it
// keeps a balance of its own; a claimed reward sends coins flying from the claim button
// to that balance, which counts up as they land and punches with each. The money itself
// is paid at the claim, at once; this is only how it reads. Real seconds throughout.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

class ClaimPayout : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Text> balanceText;
  // Punched as coins land (the balance's panel).
  platform::Ref<platform::SceneObject> balanceHolder;
  // The flying coins: rects anchored at the bottom left of a full-screen parent, hidden
  // until a claim.
  std::vector<platform::Ref<platform::ui::Rect>> coins;
  platform::Ref<platform::SceneObject> from;  // the claim button
  platform::Ref<platform::SceneObject> to;    // where the coins land
  float flightSeconds = 0.6f;
  float coinGap = 0.07f;  // between two coins setting off

  // The balance went from `before` to `after`.
  void Play(int before, int after);
  bool Playing() const { return playing_; }
  // The balance as the room reads it now.
  int Shown() const { return shown_; }
  int CoinsInFlight() const;

  void Describe(platform::Fields& f) override;

 protected:
  void OnUpdate() override;

 private:
  void Write(int balance);
  void Place(platform::ui::Rect& coin, platform::Vector2 pixels) const;

  bool playing_ = false;
  int before_ = 0, after_ = 0, shown_ = 0, landed_ = 0;
  float clock_ = 0, lastPunch_ = -1;
  platform::Vector2 start_, end_;
};
