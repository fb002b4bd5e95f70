#pragma once
// Makes the button on its object clickable only while an ad of its kind can be shown,
// checked each time the object is enabled.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"
#include "services/Ads.h"

namespace Mossgrain::Ads::Controller {

class AdButtonHandler : public platform::Behaviour {
 public:
  void CheckAdState();

  void Describe(platform::Fields& f) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  // Ready for an ad service's load and connectivity notifications; nothing sends them yet.
  void OnInterstitialLoadedEvent(const std::string& adUnitId);
  void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
  void OnRewardedAdLoadedEvent(const std::string& adUnitId);
  void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
  void OnInternetConnectionEvent();
  void OnInternetConnectionFailEvent();

  Ads::AdType _adType = Ads::AdType::RewardedVideo;
  platform::Ref<platform::ui::Button> _button;
};

}  // namespace Mossgrain::Ads::Controller
