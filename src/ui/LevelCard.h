#pragma once
// The card over the exit's fade: "LEVEL N COMPLETE", the level's stars coming in one by
// one and what the level earned counting up. The manager shows it when the level is
// finished; it takes nothing from the exit (the fade and the scene load keep their time
// and order) and runs on real seconds. It sits over the fader, so it reads as the screen
// goes dark. Its object stays inactive in the scene until then.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class LevelCard : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Text> title;
  // The stars earned, in order; those past the count stay hidden.
  std::vector<platform::Ref<platform::ui::Image>> stars;
  platform::Ref<platform::ui::Text> earned;
  // The first star comes this long after the card, the next ones as long apart.
  float starDelay = 0.3f;
  float countSeconds = 1.0f;

  // `level` is the scene's build index, the levels counting from 1.
  void Show(int level, int starCount, int earnedMoney);
  bool Shown() const;
  int StarsLit() const;
  // The earnings as the card reads now ("+1,234" counting up to the whole).
  int EarnedShown() const { return shownMoney_; }

  void Describe(platform::Fields& f) override;

 protected:
  void OnUpdate() override;

 private:
  void WriteEarned();

  int starCount_ = 0;
  int earnedMoney_ = 0;
  int shownMoney_ = 0;
  float clock_ = 0;
};
