#pragma once
// Ready-made ad requests for buttons and scene logic. Its object is kept across scenes
// from its first frame.
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/LookedUpInstance.h"

namespace Mossgrain::Ads::Controller {

class AdsController : public platform::Behaviour {
 public:
  void ShowRewardedAd();
  void ShowInterstitialAd();
  void ShowBannerAd();
  void HideBannerAd();
  void Init() {}
  void StopGame() {}
  void StartGame() {}

  // The scene's first active controller; null when there is none.
  static AdsController* Instance() { return _instance.Get(); }

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;

 private:
  // Set in the scene, read by nothing yet: a developer switch and the mixer group ads
  // would duck.
  bool _isDeveloperMode = false;
  std::string _audioMixer;

  static platform::LookedUpInstance<AdsController> _instance;
};

}  // namespace Mossgrain::Ads::Controller
