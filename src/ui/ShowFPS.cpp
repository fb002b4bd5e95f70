#include "ui/ShowFPS.h"

#include <cmath>
#include <string>

#include "platform/core/Input.h"
#include "platform/core/Time.h"

using namespace platform;

void ShowFPS::Describe(Fields& f) {
  f.Field("fpsText", fpsText);
  f.Field("deltaTime", deltaTime);
}

void ShowFPS::OnUpdate() {
  deltaTime += (Time::DeltaTime() - deltaTime) * 0.1f;
  if (!fpsText) return;
  if (Input::KeyPressed(kToggleKey)) fpsText->SetEnabled(!fpsText->Enabled());
  // A zero average (time stopped from the start) has no figure: the text is left as it is.
  if (deltaTime <= 0) return;
  fpsText->SetText(std::to_string(static_cast<long long>(std::ceil(1.0f / deltaTime))));
}
