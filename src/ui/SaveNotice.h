#pragma once
// A short line on the heads-up display when progress could not be written (a full disk):
// shown for a few seconds, once for a spell of failures (SaveFailureNotice decides), so
// the player is not left to find out from the log. The text is hidden otherwise.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

class SaveNotice : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Text> noticeText;
  // The backdrop that keeps the line readable over any scene; shown and hidden with it.
  platform::Ref<platform::SceneObject> noticePanel;
  // How long the line stays, in real seconds (a paused or slowed level does not hold it).
  float showSeconds = 5;

  bool Showing() const { return noticeText && noticeText->Enabled(); }

  void Describe(platform::Fields& f) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void Show(bool show);

  float left_ = 0;
};
