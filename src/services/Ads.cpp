/*
 * Forwards each ad request to one shared mediation, or drops it when there is none.
 */
#include "services/Ads.h"

#include "platform/services/NetworkReachability.h"

namespace Mossgrain::Ads {

std::shared_ptr<Ads::IAdsMediation> Ads::_mediation;

// Passing null while nothing is registered changes nothing, so a later call can still register a
// mediation.
void Ads::Init(std::shared_ptr<IAdsMediation> mediation) {
  if (!_mediation) _mediation = std::move(mediation);
}

void Ads::Show(AdType adType) {
  if (_mediation) _mediation->Show(adType);
}

// Without a mediation onCompleted is dropped uncalled, so callers must not depend on it to
// continue.
void Ads::Show(AdType adType, std::function<void()> onCompleted) {
  if (_mediation) _mediation->Show(adType, std::move(onCompleted));
}

void Ads::Show(AdType adType, std::function<void()> onCompleted, std::function<void()> onClosed) {
  if (_mediation) _mediation->Show(adType, std::move(onCompleted), std::move(onClosed));
}

void Ads::HideBanner() {
  if (_mediation) _mediation->HideBanner();
}

void Ads::ShowDebug() {
  if (_mediation) _mediation->ShowDebug();
}

// The network is tested first, so an ad the mediation already holds still reads as not loaded
// while offline.
bool Ads::Loaded(AdType adType) {
  if (!platform::NetworkReachability::IsReachable()) return false;
  return _mediation && _mediation->Loaded(adType);
}

void Ads::ResetForTests() { _mediation.reset(); }

}  // namespace Mossgrain::Ads
