// The ads facade, its controller and button: with no mediation every request is dropped
// and buttons stay unclickable; with a test mediation requests and callbacks go the whole
// way; offline nothing reads as loaded; and one helper object at most.
#include "services/Ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gamesupport/GameHarness.h"
#include "platform/services/NetworkReachability.h"
#include "platform/ui/Button.h"
#include "services/AdButtonHandler.h"
#include "services/AdsController.h"
#include "services/MossgrainManager.h"

namespace platform::testing {
namespace {

using Mossgrain::Ads::Ads;
using Mossgrain::Ads::Controller::AdButtonHandler;
using Mossgrain::Ads::Controller::AdsController;
using Mossgrain::Manager::MossgrainManager;
using AdType = Ads::AdType;

// Ends each ad at once, as completed or as closed early, and notes every call.
class TestMediation : public Ads::IAdsMediation {
 public:
  void Show(AdType t) override { calls.push_back("Show " + Name(t)); }
  void Show(AdType t, std::function<void()> done) override {
    calls.push_back("Show+done " + Name(t));
    if (done) done();
  }
  void Show(AdType t, std::function<void()> done, std::function<void()> cancel) override {
    calls.push_back("Show+done+cancel " + Name(t));
    // Picks the callback by cancelEarly and tests that same one before calling it, so an empty
    // function is skipped rather than invoked, which would throw.
    if (cancelEarly ? bool(cancel) : bool(done)) (cancelEarly ? cancel : done)();
  }
  void HideBanner() override { calls.push_back("HideBanner"); }
  void ShowDebug() override { calls.push_back("ShowDebug"); }
  bool Loaded(AdType t) override {
    calls.push_back("Loaded " + Name(t));
    return loaded;
  }
  // Ads are noted by enum value, so the expected lists below read 0 for the banner, 1 for the
  // interstitial and 2 for the rewarded video.
  static std::string Name(AdType t) { return std::to_string(static_cast<int>(t)); }

  std::vector<std::string> calls;
  // The answer given to Loaded; tests change it while the mediation is in use.
  bool loaded = true;
  bool cancelEarly = false;
};

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    // The mediation is held behind static functions and outlasts a test, so it is cleared both
    // before and after. Otherwise an earlier test's mediation would stay in place, because the
    // first one wins.
    Ads::ResetForTests();
    Online(true);
  }
  ~AdsTest() override { Ads::ResetForTests(); }
  static void Online(bool online) {
    // Only the wlan0 entry follows the argument. The loopback entry stays up in both cases, so it
    // must not count as being online.
    NetworkReachability::SetInterfaceSource([online] {
      return std::vector<NetworkInterface>{{"lo", true, true, true}, {"wlan0", online, false, true}};
    });
  }
  AdButtonHandler& MakeButton() {
    // The object stays unborn until both components are on it, so the handler finds its Button
    // when it wakes. Its first check has run by the time this returns, without a frame.
    SceneObject& o = h.world().CreateUnbornObject("AdButton");
    o.Add<ui::Button>();
    auto& handler = o.Add<AdButtonHandler>();
    h.world().Awaken(o);
    return handler;
  }

  GameHarness h;
};

TEST_F(AdsTest, WithoutAMediationRequestsAreDroppedAndAdButtonsAreNotClickable) {
  bool called = false;
  // Serves as both the done and the cancel callback, so a dropped request that reported either
  // outcome would be noticed.
  auto mark = [&] { called = true; };
  Ads::Show(AdType::Banner);
  Ads::Show(AdType::Interstitial, mark);
  Ads::Show(AdType::RewardedVideo, mark, mark);
  Ads::HideBanner();
  Ads::ShowDebug();
  EXPECT_FALSE(called);
  for (AdType t : {AdType::Banner, AdType::Interstitial, AdType::RewardedVideo}) EXPECT_FALSE(Ads::Loaded(t));

  auto& controller = h.MakeWith<AdsController>("Ads");
  controller.ShowRewardedAd();
  controller.ShowInterstitialAd();
  controller.ShowBannerAd();
  controller.HideBannerAd();
  // The controller's callbacks log lines such as "Rewarded Ad: Success" and "Rewarded Ad: Closed";
  // this shared fragment covers them at once.
  EXPECT_FALSE(h.log().Contains("Ad: "));

  auto& button = MakeButton();
  // The fixture is online, so the missing mediation alone keeps the button off.
  EXPECT_FALSE(button.Owner().Get<ui::Button>()->IsInteractable());
}

TEST_F(AdsTest, TheFirstMediationTakesEveryRequestWithItsCallbacks) {
  auto a = std::make_shared<TestMediation>();
  auto b = std::make_shared<TestMediation>();
  Ads::Init(a);
  // The second Init must have no effect: b's call list is still empty at the end.
  Ads::Init(b);

  auto& controller = h.MakeWith<AdsController>("Ads");
  controller.ShowRewardedAd();
  // The first rewarded ad completes and this second one is closed early. Both leave the same entry
  // in calls, so only the log lines, one Success and one Closed, tell them apart.
  a->cancelEarly = true;
  controller.ShowRewardedAd();
  controller.ShowInterstitialAd();
  controller.ShowBannerAd();
  controller.HideBannerAd();
  Ads::ShowDebug();
  EXPECT_TRUE(Ads::Loaded(AdType::Banner));

  EXPECT_EQ(a->calls, (std::vector<std::string>{"Show+done+cancel 2", "Show+done+cancel 2", "Show+done 1", "Show 0",
                                                "HideBanner", "ShowDebug", "Loaded 0"}));
  EXPECT_TRUE(b->calls.empty());
  EXPECT_EQ(h.log().Count("Rewarded Ad: Success"), 1);
  EXPECT_EQ(h.log().Count("Rewarded Ad: Closed"), 1);
  EXPECT_EQ(h.log().Count("Interstitial Ad: Success"), 1);
}

TEST_F(AdsTest, AButtonFollowsWhatTheMediationSaysOnlineAndIsOffWhileOffline) {
  auto m = std::make_shared<TestMediation>();
  Ads::Init(m);
  auto& handler = MakeButton();
  ui::Button& button = *handler.Owner().Get<ui::Button>();
  EXPECT_TRUE(button.IsInteractable());

  // A plain field that notifies nobody: the button keeps its old state until the handler checks
  // again.
  m->loaded = false;
  handler.Owner().SetActive(false);
  handler.Owner().SetActive(true);  // enabling checks again
  EXPECT_FALSE(button.IsInteractable());

  // The mediation would say yes again, so the lost connection is what has to keep the button off.
  m->loaded = true;
  Online(false);
  // Clears the earlier Loaded entries, so that an empty list afterwards proves the offline check
  // comes before the mediation is asked.
  m->calls.clear();
  handler.CheckAdState();
  EXPECT_FALSE(button.IsInteractable());
  EXPECT_TRUE(m->calls.empty()) << "the mediation is not asked while offline";
}

TEST_F(AdsTest, TheControllerIsFoundInTheSceneAndKeptAcrossScenesFromItsFirstFrame) {
  // With no controller in the scene, Instance gives null and does not create one.
  EXPECT_EQ(AdsController::Instance(), nullptr);
  auto& controller = h.MakeWith<AdsController>("Ads");
  EXPECT_EQ(AdsController::Instance(), &controller);
  // The controller must have had its first frame before the scene is unloaded, since that is when
  // it becomes one that is kept.
  h.Step();
  h.world().UnloadScene();
  EXPECT_EQ(AdsController::Instance(), &controller);
}

TEST_F(AdsTest, TheHelperIsMadeOnceAndSurvivesSceneChanges) {
  MossgrainManager::InstantateHelper();
  MossgrainManager::InstantateHelper();
  h.world().UnloadScene();
  int helpers = 0;
  // The comparison adds 1 for each root object with the helper's name, so a second
  // InstantateHelper that made another object would give 2.
  for (SceneObject* root : h.world().Roots()) helpers += root->Name() == "[MossgrainManager]";
  EXPECT_EQ(helpers, 1);
  ASSERT_TRUE(MossgrainManager::helper);

  // A second helper made by other means removes its own object.
  SceneObject& extra = h.Make("Extra");
  extra.Add<MossgrainManager::Helper>();
  h.Step();
  // Counts components, not names, so a helper on an object called "Extra" is caught too, which the
  // count by name above would miss.
  EXPECT_EQ(h.world().FindAll<MossgrainManager::Helper>().size(), 1u);
}

}  // namespace
}  // namespace platform::testing
