/*
 * Starts three overlapping flashes at once and lets their delays stagger them; each flash is a
 * fade-in whose completion starts the fade-out.
 */
#include "ui/BoostScript.h"

#include <functional>

#include "platform/core/SceneObject.h"
#include "platform/ui/UiTweens.h"

using namespace platform;

namespace {

// Fades `image` to `peak` over 0.3 s after `delayIn`, then to 0 over `outSeconds` after
// `delayOut`, then calls `done` (when given).
void Flash(ui::Image& image, float peak, float delayIn, float delayOut, float outSeconds,
           std::function<void()> done = {}) {
  // Tested again in the callback, because the image may be gone by the time the fade-in ends.
  Ref<ui::Image> target(image);
  ui::UiTweens::Fade(image, peak, 0.3f).SetDelay(delayIn).OnComplete([target, delayOut, outSeconds, done] {
    if (!target) return;
    TweenHandle out = ui::UiTweens::Fade(*target, 0, outSeconds).SetDelay(delayOut);
    if (done) out.OnComplete(done);
  });
}

}  // namespace

void BoostScript::Describe(Fields& f) {
  f.Field("first", first);
  f.Field("second", second);
  f.Field("three", three);
}

void BoostScript::OnEnable() {
  if (first) Flash(*first, 0.5f, 0, 0.2f, 0.3f);
  if (second) Flash(*second, 0.5f, 0.2f, 0.2f, 0.3f);
  Ref<SceneObject> banner(Owner());
  // The last flash to finish, so it alone carries the callback that hides the banner: 0.4 + 0.3 +
  // 1 + 0.5 = 2.2 s, against 0.8 s and 1.0 s for the others.
  if (three)
    Flash(*three, 1, 0.4f, 1, 0.5f, [banner] {
      if (banner) banner->SetActive(false);
    });
}
