#include "ui/SaveNotice.h"

#include "platform/core/Time.h"
#include "save/SaveFailureNotice.h"

using namespace platform;

void SaveNotice::Describe(Fields& f) {
  f.Field("noticeText", noticeText);
  f.Field("noticePanel", noticePanel);
  f.Field("showSeconds", showSeconds);
}

void SaveNotice::OnCreate() { Show(false); }

void SaveNotice::Show(bool show) {
  if (noticeText) noticeText->SetEnabled(show);
  if (noticePanel) noticePanel->SetActive(show);
}

void SaveNotice::OnUpdate() {
  if (!noticeText) return;
  // Failures of the scene that went (its owners save as they are destroyed) are shown by
  // the next one.
  if (std::optional<std::string> message = SaveFailureNotice::Take()) {
    noticeText->SetText(std::move(*message));
    Show(true);
    left_ = showSeconds;
    return;
  }
  if (!noticeText->Enabled()) return;
  left_ -= Time::UnscaledDeltaTime();
  if (left_ <= 0) Show(false);
}
