/*
 * Keeps a button's clickable state in step with whether an ad can be shown. Creation finds the
 * button, and enabling or any of the event handlers then leads to CheckAdState. That method asks
 * Ads::Loaded afresh, so no ad state is stored here.
 */
#include "services/AdButtonHandler.h"

#include <array>

namespace Mossgrain::Ads::Controller {

namespace {
constexpr std::array<platform::EnumName, 3> kAdTypeNames{
    {{"Banner", 0}, {"Interstitial", 1}, {"RewardedVideo", 2}}};
}

void AdButtonHandler::Describe(platform::Fields& f) { f.Field("_adType", _adType, kAdTypeNames); }

void AdButtonHandler::OnCreate() { _button = Owner().Get<platform::ui::Button>(); }

void AdButtonHandler::OnEnable() { CheckAdState(); }

void AdButtonHandler::CheckAdState() {
  // A handler on an object without a button has nothing to switch.
  if (_button) _button->SetInteractable(Ads::Loaded(_adType));
}

// The handlers ignore their arguments: a failed load of one ad unit does not by itself disable the
// button, the answer of Ads::Loaded does.
void AdButtonHandler::OnInterstitialLoadedEvent(const std::string&) { CheckAdState(); }
void AdButtonHandler::OnInterstitialFailedEvent(const std::string&, int) { CheckAdState(); }
void AdButtonHandler::OnRewardedAdLoadedEvent(const std::string&) { CheckAdState(); }
void AdButtonHandler::OnRewardedAdFailedEvent(const std::string&, int) { CheckAdState(); }
void AdButtonHandler::OnInternetConnectionEvent() { CheckAdState(); }
void AdButtonHandler::OnInternetConnectionFailEvent() { CheckAdState(); }

}  // namespace Mossgrain::Ads::Controller
