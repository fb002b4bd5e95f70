#pragma once
// The advertising facade: every request goes to the one registered mediation. The game
// registers none, so requests are dropped and no ad reads as loaded; an ad service is
// plugged in by implementing IAdsMediation and passing it to Init.
#include <functional>
#include <memory>

#include "platform/services/IAdsMediation.h"

namespace Mossgrain::Ads {

class Ads {
 public:
  using AdType = platform::AdType;
  using IAdsMediation = platform::IAdsMediation;

  // The first mediation registered stays; later calls are ignored.
  static void Init(std::shared_ptr<IAdsMediation> mediation);
  static void Show(AdType adType);
  static void Show(AdType adType, std::function<void()> onCompleted);
  static void Show(AdType adType, std::function<void()> onCompleted, std::function<void()> onClosed);
  static void HideBanner();
  static void ShowDebug();
  // False while the device has no network, without asking the mediation, and false when
  // no mediation is registered.
  static bool Loaded(AdType adType);

  // Tests only: forgets the registered mediation (the facade is process-wide).
  static void ResetForTests();

 private:
  static std::shared_ptr<IAdsMediation> _mediation;
};

}  // namespace Mossgrain::Ads
