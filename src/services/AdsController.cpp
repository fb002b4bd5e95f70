/*
 * Turns parameterless calls into requests to the Ads facade, adding callbacks that only write log
 * lines. The rewarded request reports success and closing, the interstitial one success alone, and
 * the banner nothing. No request state is kept between calls.
 */
#include "services/AdsController.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/Ads.h"

using platform::Log;

namespace Mossgrain::Ads::Controller {

platform::LookedUpInstance<AdsController> AdsController::_instance;

namespace {
// Each callback is made on first use and shared by every later request.
const std::function<void()>& RewardedSuccess() {
  // A function-local static is built on the first call and lives until the program ends, so the
  // returned reference stays valid. Ads::Show takes its callbacks by value and moves only its own
  // copy.
  static const std::function<void()> fn = [] { Log::Info("Rewarded Ad: Success"); };
  return fn;
}
const std::function<void()>& RewardedClosed() {
  static const std::function<void()> fn = [] { Log::Info("Rewarded Ad: Closed"); };
  return fn;
}
const std::function<void()>& InterstitialSuccess() {
  static const std::function<void()> fn = [] { Log::Info("Interstitial Ad: Success"); };
  return fn;
}
}  // namespace

void AdsController::Describe(platform::Fields& f) {
  f.Field("_isDeveloperMode", _isDeveloperMode);
  f.Field("_audioMixer", _audioMixer);
}

void AdsController::OnStart() { platform::KeepAcrossScenes(Owner()); }

void AdsController::ShowRewardedAd() {
  // Success comes before closed; both have the same type, so swapping them would compile and log
  // the wrong line.
  Ads::Show(Ads::AdType::RewardedVideo, RewardedSuccess(), RewardedClosed());
}

void AdsController::ShowInterstitialAd() {
  Ads::Show(Ads::AdType::Interstitial, InterstitialSuccess());
}

void AdsController::ShowBannerAd() { Ads::Show(Ads::AdType::Banner); }

void AdsController::HideBannerAd() { Ads::HideBanner(); }

}  // namespace Mossgrain::Ads::Controller
