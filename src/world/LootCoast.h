#pragma once
// A floating price over the vehicle ("+N" in the colour of what was sold): drifts a little
// sideways, rises for half a second while it grows, always faces the screen, then goes.
//
// A sale sends a price a piece, dozens within a moment at one place: a price whose like
// (same parent, same colour, close by) went up less than kMergeSeconds ago is added to
// that one ("+12" and "+12" read "+24") and hides; one of another colour starts a line
// higher. The hidden price still lives out its half second, so a sale's objects, tweens
// and random draws are what they were.
#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

class LootCoast : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Text> text;

  static constexpr float kMergeSeconds = 0.25f;
  // Prices closer than this (world units, where they went up) count as one place.
  static constexpr float kMergeDistance = 1.5f;

  // Call right after spawning the price.
  void SetCoast(int value, platform::Color color);

  // What the label shows now: its own value plus those added to it.
  int Shown() const { return shown_; }
  bool Merged() const { return merged_; }

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Write();

  int shown_ = 0;
  bool merged_ = false;
};
