/*
 * Fills two name tables: one maps a component's name to its type, the other maps a click action's
 * name to a call on a component of the given type. Every action here ignores its ClickBinding, so
 * no argument set on a button reaches the method.
 */
#include "services/ServicesComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/ClickActions.h"
#include "services/AdButtonHandler.h"
#include "services/AdsController.h"
#include "services/Analytics.h"
#include "services/NotificationsController.h"

using Mossgrain::Ads::Controller::AdButtonHandler;
using Mossgrain::Ads::Controller::AdsController;
using Mossgrain::Notifications::NotificationsController;
using platform::ComponentRegistry;
using platform::ui::ClickActions;
using platform::ui::ClickBinding;

void ServicesComponents::Register() {
  // These strings are the lookup keys. A renamed class can keep its string; a changed string must
  // be changed in the scene files too.
  ComponentRegistry::Register<Analytics>("Analytics");
  ComponentRegistry::Register<AdsController>("AdsController");
  ComponentRegistry::Register<AdButtonHandler>("AdButtonHandler");
  ComponentRegistry::Register<NotificationsController>("NotificationsController");

  ClickActions::Register<AdsController>("ShowRewardedAd", [](AdsController& c, const ClickBinding&) { c.ShowRewardedAd(); });
  ClickActions::Register<AdsController>("ShowInterstitialAd",
                                        [](AdsController& c, const ClickBinding&) { c.ShowInterstitialAd(); });
  ClickActions::Register<AdsController>("ShowBannerAd", [](AdsController& c, const ClickBinding&) { c.ShowBannerAd(); });
  ClickActions::Register<AdsController>("HideBannerAd", [](AdsController& c, const ClickBinding&) { c.HideBannerAd(); });
  // Registered for AdButtonHandler, unlike the four ad actions above, which run on an
  // AdsController.
  ClickActions::Register<AdButtonHandler>("CheckAdState",
                                          [](AdButtonHandler& h, const ClickBinding&) { h.CheckAdState(); });
}
