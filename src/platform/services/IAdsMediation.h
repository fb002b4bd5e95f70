#pragma once
// An outside advertising service plugged into the game. None ships with the game.
#include <functional>

namespace platform {

enum class AdType : int { Banner = 0, Interstitial = 1, RewardedVideo = 2 };

class IAdsMediation {
 public:
  virtual ~IAdsMediation() = default;
  virtual void Show(AdType adType) = 0;
  virtual void Show(AdType adType, std::function<void()> onCompleted) = 0;
  // Exactly one of the callbacks runs, whenever the ad ends; either may be empty.
  virtual void Show(AdType adType, std::function<void()> onCompleted, std::function<void()> onCanceled) = 0;
  virtual void HideBanner() = 0;
  virtual void ShowDebug() = 0;
  virtual bool Loaded(AdType adType) = 0;
};

}  // namespace platform
