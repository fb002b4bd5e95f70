// The interface manager: the balance text, the one entry for money, the upgrade menu,
// the start-up that re-applies saved levels, the level timer and the heads-up display.
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <climits>
#include <fmt/format.h>
#include <locale>
#include <memory>

#include "collection/CollectionRoom.h"
#include "grass/Cutter.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/MeshDrawer.h"
#include "platform/scene/Spawn.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Rect.h"
#include "platform/ui/SpriteLibrary.h"
#include "gamesupport/GameHarness.h"
#include "ui/ProgressLevel.h"
#include "vehicle/Character.h"
#include "vehicle/CharacterConfig.h"

namespace platform::testing {
namespace {

// Prices of every line: 10 then 20 to the top, which is free ("MAX"); the mower-size
// line's top step costs 7, so a press there takes money and raises nothing.
std::shared_ptr<UpgradeConfig> SmallConfig() {
  // The index into each list is the line's current level: entry 0 buys level 1 and entry 1 buys
  // level 2, so with three entries every line tops out at level 2.
  auto c = std::make_shared<UpgradeConfig>();
  c->coastTrimmer = c->coasEngine = c->coastCountBlades = c->coastStrBlades = c->coastSpeed = {10, 20, 0};
  c->coastBigMower = {10, 1500, 7};
  // One colour for each blade strength level from 0 to 2.
  c->strColor = {Color(0.5f, 0.5f, 0.5f, 1), Color(1, 0, 0, 1), Color(1, 0.8f, 0.2f, 1)};
  return c;
}

// A manager wired the way the HUD template wires it, with a vehicle tagged "Player"
// (unless asked not to). Nothing has run its first frame until Start().
struct Hud {
  explicit Hud(GameHarness& harness, bool withPlayer = true) : h(harness) {
    // The same as the canvas's reference resolution below, so canvas units equal screen pixels and
    // the tests can expect plain numbers.
    Screen::SetSize(1280, 720);
    if (withPlayer) {
      // The vehicle is made before the HUD starts, because the manager picks it up during its
      // start-up; no reference to it is set here.
      SceneObject& v = h.Make("Vehicle");
      v.SetTag("Player");
      vehicle = &v.Add<Character>();
    }
    SceneObject& root = h.world().CreateUnbornObject("HUD");
    auto& canvas = root.Add<ui::Canvas>();
    canvas.referenceResolution = {1280, 720};
    root.Add<AudioSource>().SetClip(ClipLibrary::Get("button_click"));
    ui = &root.Add<UIManager>();
    // The manager shares this very object, so a price changed later through hud.prices appears at
    // the next refresh of the menu.
    ui->upgraderConfig.value = prices;

    // The text gets a holder of its own because the punch scales the text's parent. Directly under
    // the root, it would make the whole HUD jump.
    SceneObject& balance = Child(root, "Balance");
    ui->countMoneyTxt = &Child(balance, "Amount").Add<ui::Text>();

    SceneObject& panel = Child(root, "Upgrade Panel");
    // Inactive from the beginning, so the six buy buttons are inactive too when the manager
    // attaches its click sound to them.
    panel.SetActive(false);
    ui->upgradePanel = &panel;
    // This array and the next follow the order of the indices OnBtnUpgrade takes: mower, engine,
    // blade count, blade strength, speed, size. Price, Bar and Level below repeat that order and
    // must change together with it.
    Ref<ui::Slider>* bars[] = {&ui->profressTrimmer, &ui->profressEngine, &ui->profressCountBlades,
                               &ui->profressStrBlades, &ui->profressSpeedMove, &ui->profressSizeMower};
    // From here to the end of the constructor the name prices means this array and hides the
    // member, so the configuration has to be handed over earlier.
    Ref<ui::Text>* prices[] = {&ui->coastTrimmer, &ui->coastEngine, &ui->coastBlades,
                               &ui->coastStrBlades, &ui->coastSpeedMove, &ui->coastSizeMower};
    for (int i = 0; i < 6; ++i) {
      SceneObject& line = Child(panel, "Line" + std::to_string(i));
      auto& bar = Child(line, "Level").Add<ui::Slider>();
      // The top level of SmallConfig, which lets the value of a bar equal the level of its line.
      bar.SetMaxValue(2);
      *bars[i] = &bar;
      *prices[i] = &Child(line, "Price").Add<ui::Text>();
      buy[i] = &Child(line, "Buy").Add<ui::Button>();
    }

    SceneObject& menu = Child(root, "Menu");
    ui->canvasMenu = &menu;
    SceneObject& boost = Child(menu, "Boost");
    ui->sliderBoost = &boost.Add<ui::Slider>();
    ui->sliderBoost->SetMaxValue(40);
    SceneObject& caption = Child(menu, "Boost Caption");
    caption.SetActive(false);
    ui->boostText = &caption;
    SceneObject& effect = Child(menu, "Boost Effect");
    ui->ps_Boost = &effect.Add<ParticleSystem>();
    // An effect that played on its own from the start would make the later IsPlaying checks say
    // nothing about ShowBoost.
    ui->ps_Boost->playOnAwake = false;

    SceneObject& collection = Child(menu, "Collection");
    auto& rect = collection.Add<ui::Rect>();
    // Anchor and pivot are both the top right corner, so the offset of -20, -20 puts the pivot at
    // 1260, 20 on a screen of 1280 by 720, counted from the top left.
    rect.anchorMin = rect.anchorMax = {1, 1};
    rect.pivot = {1, 1};
    rect.anchoredPosition = {-20, -20};
    rect.sizeDelta = {100, 100};
    // The manager takes its closed sprite from this image at start-up, so the button has to show
    // it before Start() runs.
    collection.Add<ui::Image>().SetSprite(ui::SpriteLibrary::Get("box_closed"));
    collectionButton = &collection.Add<ui::Button>();
    ui->collectionBtn = &collection;
    ui->openCollectionSprite.value = ui::SpriteLibrary::Get("box_open");
    // Only the test's own pointer is set here. The manager finds the effect below the button when
    // it starts.
    SceneObject& sparkle = Child(collection, "Sparkle");
    collectionEffect = &sparkle.Add<ParticleSystem>();
    collectionEffect->playOnAwake = false;

    SceneObject& fader = Child(root, "Fader");
    ui->fader = &fader.Add<ui::Image>();
    // Opaque black, the state from which the start-up fade clears the screen.
    ui->fader->color = Color(0, 0, 0, 1);

  }

  SceneObject& Child(SceneObject& parent, std::string name) {
    return h.world().CreateUnbornObject(std::move(name), &parent);
  }
  // Wakes the HUD and runs the first frame, in which the manager starts up. Whatever a test wants
  // the start-up to see, such as other prices, a starting balance or a missing effect, must be set
  // between the constructor and this call.
  void Start() {
    h.world().Awaken(*h.world().FindByPath("HUD"));
    h.Step();
  }
  std::string Price(int line) const {
    const Ref<ui::Text>* prices[] = {&ui->coastTrimmer, &ui->coastEngine, &ui->coastBlades,
                                     &ui->coastStrBlades, &ui->coastSpeedMove, &ui->coastSizeMower};
    return (*prices[line])->GetText();
  }
  float Bar(int line) const {
    const Ref<ui::Slider>* bars[] = {&ui->profressTrimmer, &ui->profressEngine, &ui->profressCountBlades,
                                     &ui->profressStrBlades, &ui->profressSpeedMove, &ui->profressSizeMower};
    return (*bars[line])->Value();
  }
  // Returns a reference so that a test can write a level directly. Such a write does not touch the
  // bar or the price until the next refresh.
  int& Level(int line) const {
    int* levels[] = {&ui->currentLvlTrimmer, &ui->currentLvlEngine, &ui->currentLvlCountBlades,
                     &ui->currentLvlStrBlades, &ui->currentLvlSpeedMove, &ui->currentLvlSizeMower};
    return *levels[line];
  }
  std::string Balance() const { return ui->countMoneyTxt->GetText(); }
  SceneObject& BalanceHolder() const { return *ui->countMoneyTxt->Owner().Parent(); }

  GameHarness& h;
  std::shared_ptr<UpgradeConfig> prices = SmallConfig();  // the menu's own copy, free to change
  // The pointers from here on refer to objects in the harness's world and are not owned. This one
  // stays null when the HUD is built without a player.
  Character* vehicle = nullptr;
  UIManager* ui = nullptr;
  ui::Button* buy[6] = {};
  ui::Button* collectionButton = nullptr;
  ParticleSystem* collectionEffect = nullptr;
};

// Decimal commas through the C++ global locale: what a stream-based format would pick up.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The string holds the number 3, for groups of three digits: together with the '.' separator, a
  // stream would write 1000 as "1.000".
  std::string do_grouping() const override { return "\3"; }
};

TEST(UIManagerMoney, BalanceTextsAreTheSameWhateverTheLocale) {
  struct Case {
    int balance;
    const char* text;
  };
  // Each unit begins just above its threshold: 1000 stays plain and 1001 is the first K, while
  // 1000000 still reads 1000.00K. INT_MAX is 2.147 billion and rounds up to 2.15B. The negative
  // balances stay plain at any size.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1000"},
      {1001, "1.00K"},
      {1005, "1.01K"},  // half a hundredth goes up, though 1.005f lies just below it
      {1500, "1.50K"},
      {999994, "999.99K"},
      {1000000, "1000.00K"},
      {1000001, "1.00M"},
      {2345678, "2.35M"},
      {1000000000, "1000.00M"},
      {1000000001, "1.00B"},
      {1500000000, "1.50B"},
      {INT_MAX, "2.15B"},
      {-1, "-1"},
      {-1500, "-1500"},
      {-2000000000, "-2000000000"},
  };
  // The new locale takes ownership of the facet, so the bare new needs no delete. The call returns
  // the previous global locale, which is put back at the end.
  std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  // A decimal-comma C locale too, where the machine has one.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
    if (std::setlocale(LC_ALL, name)) break;
  for (const Case& c : cases) EXPECT_EQ(UIManager::FormatMoney(c.balance), c.text) << c.balance;
  // Both locales belong to the whole process, so without these two lines the tests that run later
  // would inherit the commas.
  std::setlocale(LC_ALL, "C");
  std::locale::global(saved);
}

// Leaves digits on the stack below the caller, where the formatter's own buffer will
// lie: a formatter that reads past what it wrote then picks them up.
[[gnu::noinline]] void LeaveDigitsOnTheStack() {
  // The volatile writes cannot be dropped although nobody reads the array. It must also live in a
  // frame of its own, which is given up on return and then reused by the next call.
  volatile char junk[4096];
  for (volatile char& c : junk) c = '9';
}

TEST(UIManagerMoney, TheTextIsReadOnlyFromWhatTheConversionWrote) {
  const struct {
    int balance;
    const char* text;
  } cases[] = {{2244, "2.24K"}, {10280, "10.28K"}, {999994, "999.99K"}, {2345678, "2.35M"}, {INT_MAX, "2.15B"}};
  for (const auto& c : cases) {
    // Repeated for each case, because the previous round's calls may have overwritten the digits.
    LeaveDigitsOnTheStack();
    EXPECT_EQ(UIManager::FormatMoney(c.balance), c.text) << c.balance;
  }
}

// The balance's seven digits come from {fmt}; where the standard library can write them
// too, both give the same bytes for every kind of balance the text shows.
TEST(UIManagerMoney, TheSevenDigitsAreTheStandardLibrarys) {
#if defined(__cpp_lib_to_chars)
  const struct {
    // The counters are 64 bits wide because the last range ends at INT_MAX: the step that leaves
    // it would overflow an int. Each range starts just above the threshold of its unit.
    int64_t first, last, step;
    float unit;
  } ranges[] = {{1001, 1000000, 7, 1e3f}, {1000001, 1000000000, 9973, 1e6f}, {1000000001, INT_MAX, 997331, 1e9f}};
  for (const auto& r : ranges) {
    for (int64_t balance = r.first; balance <= r.last; balance += r.step) {
      // The division is done in float and only then widened, so both formatters get the same
      // double with the float's rounding in it: 1005 arrives as a number just below 1.005.
      const double value = static_cast<double>(static_cast<float>(balance) / r.unit);
      char ours[32];
      char theirs[32];
      // One digit before the point and six after it make the seven. Neither call adds a
      // terminating zero, so the views below take their lengths from the results; texts such as
      // "1.001000e+00" fit easily into 32 characters.
      const auto a = fmt::format_to_n(ours, sizeof ours, "{:.6e}", value);
      const auto b = std::to_chars(theirs, theirs + sizeof theirs, value, std::chars_format::scientific, 6);
      ASSERT_EQ(std::string_view(ours, a.size), std::string_view(theirs, static_cast<size_t>(b.ptr - theirs)))
          << balance;
    }
  }
#else
  GTEST_SKIP() << "this standard library has no floating-point to_chars to compare with";
#endif
}

TEST(UIManagerMoney, QuickPaymentsRunOnePunchAndShowTheFinalBalance) {
  GameHarness h;
  Hud hud(h);
  hud.Start();
  h.StepSeconds(0.5f);  // the start-up punch is over
  ASSERT_FALSE(hud.ui->doPunchMoney);

  // Three payments within one frame: 1500 - 400 - 100 leaves 1000. The balance and its text are
  // right at once, while the punch is still to run.
  hud.ui->AddMoney(1500);
  hud.ui->AddMoney(-400);
  hud.ui->AddMoney(-100);
  EXPECT_EQ(hud.ui->countMoney, 1000);
  EXPECT_EQ(hud.Balance(), "1000");
  EXPECT_TRUE(hud.ui->doPunchMoney);
  h.Step(3);
  EXPECT_GT(hud.BalanceHolder().LocalScale().x, 1.0f) << "the holder of the text is punched";
  h.StepSeconds(0.3f);
  EXPECT_FALSE(hud.ui->doPunchMoney);
  EXPECT_FLOAT_EQ(hud.BalanceHolder().LocalScale().x, 1.0f) << "and springs back";

  hud.ui->AddMoney(5);
  hud.ui->AddMoney(5);
  // Kill returns how many tweens it stopped on the holder, so 1 means that the second payment did
  // not add another.
  EXPECT_EQ(Tween::Kill(hud.BalanceHolder()), 1) << "one punch at a time";
}

TEST(UIManagerMoney, TheBalanceSaturatesInsteadOfWrapping) {
  GameHarness h;
  Hud hud(h);
  hud.Start();
  hud.ui->AddMoney(INT_MAX);
  hud.ui->AddMoney(1000);
  EXPECT_EQ(hud.ui->countMoney, INT_MAX);
  EXPECT_EQ(hud.Balance(), "2.15B");
  // INT_MAX + INT_MIN is -1, still in range; the second withdrawal would go below INT_MIN and has
  // to stop there.
  hud.ui->AddMoney(INT_MIN);
  hud.ui->AddMoney(INT_MIN);
  EXPECT_EQ(hud.ui->countMoney, INT_MIN);
}

// What a vehicle shows of the upgrade calls it got (its upgrade effects are its own).
struct VehicleState {
  int levelCharacter, levelIncSpeed, levelIncMower;
  bool operator==(const VehicleState&) const = default;
};
VehicleState Of(const Character& c) { return {c.levelCharacter, c.levelIncSpeed, c.levelIncMower}; }

TEST(UIManagerMenu, PurchasesTakeThePriceRaiseTheLevelAndTellTheVehicle) {
  struct Case {
    const char* what;
    int line, level, money;
    int moneyAfter, levelAfter;
    VehicleState vehicle;  // from {1, -1, -1}
    const char* priceAfter;
  };
  const Case cases[] = {
      {"exact price leaves 0", 0, 0, 10, 0, 1, {2, -1, -1}, "20"},
      {"engine", 1, 0, 15, 5, 1, {2, -1, -1}, "20"},
      {"blade count", 2, 0, 10, 0, 1, {2, -1, -1}, "20"},
      {"blade strength", 3, 0, 10, 0, 1, {2, -1, -1}, "20"},
      {"speed does not raise the vehicle's level", 4, 0, 10, 0, 1, {1, 1, -1}, "20"},
      {"mower size does not either", 5, 0, 10, 0, 1, {1, -1, 1}, "1500"},
      {"one short buys nothing", 0, 0, 9, 9, 0, {1, -1, -1}, "10"},
      {"into the last index", 4, 1, 25, 5, 2, {1, 2, -1}, "MAX"},
      {"at the top, free: no level, no call", 0, 2, 30, 30, 2, {1, -1, -1}, "MAX"},
      {"at the top, priced: paid, no level, no call", 5, 2, 30, 23, 2, {1, -1, -1}, "7"},
      {"a saved level beyond the list reads the top", 1, 7, 30, 30, 2, {1, -1, -1}, "MAX"},
  };
  for (const Case& c : cases) {
    GameHarness h;
    Hud hud(h);
    hud.Start();
    // Start-up has already set both to 0. With -1, which is no level, a vehicle that was told
    // nothing can be distinguished from one that was told level 0.
    hud.vehicle->levelIncSpeed = hud.vehicle->levelIncMower = -1;
    // Written after Start(), so the vehicle has not heard of this level, and what it shows
    // afterwards comes from the press alone.
    hud.Level(c.line) = c.level;
    // Adding the difference brings the balance to exactly the row's amount, whatever it was
    // before.
    hud.ui->AddMoney(c.money - hud.ui->countMoney);
    hud.ui->OnBtnUpgrade(c.line);
    EXPECT_EQ(hud.ui->countMoney, c.moneyAfter) << c.what;
    EXPECT_EQ(hud.Level(c.line), c.levelAfter) << c.what;
    EXPECT_EQ(Of(*hud.vehicle), c.vehicle) << c.what;
    EXPECT_EQ(hud.Price(c.line), c.priceAfter) << c.what;
    EXPECT_FLOAT_EQ(hud.Bar(c.line), static_cast<float>(c.levelAfter)) << c.what;
  }
}

TEST(UIManagerMenu, PriceTextsArePlainOrMaxAndEveryPressRefreshesThem) {
  GameHarness h;
  Hud hud(h);
  // Changed before Start(), so that the first filling of the menu shows it. As a balance, the same
  // number would read 2.50M.
  hud.prices->coastBigMower = {2500000, 0};
  hud.Start();
  EXPECT_EQ(hud.Price(5), "2500000") << "no K/M/B in the menu";
  EXPECT_EQ(hud.Price(0), "10");
  // The menu still shows "10" at this point. Only a refresh can turn it into "MAX", which makes
  // the effect of a press with a bad index visible.
  hud.prices->coastTrimmer = {0, 0, 0};
  for (int bad : {-1, 6}) {
    hud.ui->OnBtnUpgrade(bad);
    EXPECT_EQ(hud.Price(0), "MAX") << "index " << bad << " still refreshes the menu";
  }
  EXPECT_EQ(hud.ui->countMoney, 0);
  EXPECT_EQ(Of(*hud.vehicle), (VehicleState{1, 0, 0}));
}

TEST(UIManagerMenu, MenuButtonsReachTheManagerThroughTheirBindings) {
  GameHarness h;
  Hud hud(h);
  ui::ClickBinding b;
  b.target = &hud.ui->Owner();
  // Component and method are looked up by these names, so renaming either in the manager breaks
  // the binding without a compile error.
  b.component = "UIManager";
  b.method = "OnBtnUpgrade";
  b.intArg = 3;
  hud.buy[3]->onClick.push_back(b);
  ui::ClickBinding close = b;
  close.method = "OnClickBtnClose";
  hud.buy[0]->onClick.push_back(close);
  hud.Start();
  hud.ui->AddMoney(10);
  hud.ui->SetActiveUpgrade(true);
  EXPECT_TRUE(hud.ui->upgradePanel->ActiveSelf());
  ASSERT_TRUE(hud.buy[3]->Click());
  EXPECT_EQ(hud.ui->currentLvlStrBlades, 1);
  EXPECT_EQ(hud.ui->countMoney, 0);

  hud.vehicle->lockMove = true;  // parked at the station
  ASSERT_TRUE(hud.buy[0]->Click());
  EXPECT_FALSE(hud.vehicle->lockMove);
  EXPECT_FALSE(hud.ui->upgradePanel->ActiveSelf());
}

TEST(UIManagerStart, RestartShowsTheSavedBalanceAndLevelsWithoutRaisingTheVehicle) {
  GameHarness h;
  {
    Hud hud(h);
    hud.Start();
    hud.ui->AddMoney(1250);
    // The levels are written without any purchase, so the restart has to save the fields as they
    // stand.
    hud.ui->currentLvlTrimmer = 1;
    hud.ui->currentLvlEngine = 2;
    hud.ui->currentLvlCountBlades = 1;
    hud.ui->currentLvlStrBlades = 2;
    hud.ui->currentLvlSpeedMove = 2;
    hud.ui->currentLvlSizeMower = 1;
    hud.vehicle->levelCharacter = 6;
  }
  h.Restart();
  // Cleared so that the 60 checked at the end can only come from the manager's start-up.
  Application::SetTargetFrameRate(0);
  Hud hud(h);
  hud.ui->countMoney = 50;  // a starting balance set on the scene object
  hud.Start();
  // The saved 1250 is added to the 50 set on the object and does not replace it.
  EXPECT_EQ(hud.ui->countMoney, 1300);
  EXPECT_EQ(hud.Balance(), "1.30K");
  // The 6 is the vehicle's own saved level. Raising it once more for each restored upgrade would
  // give a higher number.
  EXPECT_EQ(Of(*hud.vehicle), (VehicleState{6, 2, 1})) << "levels re-applied, LevelUp not called";
  for (int line = 0; line < 6; ++line) EXPECT_FLOAT_EQ(hud.Bar(line), static_cast<float>(hud.Level(line)));
  EXPECT_EQ(hud.Price(0), "20");
  EXPECT_EQ(hud.Price(1), "MAX");
  EXPECT_EQ(Application::TargetFrameRate(), 60);
}

// The level's own HUD and vehicle, from their templates: the vehicle's models, blade
// sets, blade animator and cutting volume as a level has them.
TEST(UIManagerStart, AfterARestartTheVehicleShowsDrivesAndCutsAtTheSavedLevelsWithoutPurchaseEffects) {
  GameHarness h;
  const int bought[6] = {2, 1, 3, 2, 4, 3};  // mower, engine, blade count, blade strength, speed, size
  auto spawn = [&](const char* name) -> SceneObject& {
    auto t = Template::Load(name);
    EXPECT_TRUE(t) << t.Error();
    return Spawn(*t.Value(), h.world());
  };
  spawn("hud");
  spawn("vehicle");
  h.Step();
  ASSERT_TRUE(UIManager::instance);
  // The balance must pay for all 15 presses of the loop below, or a line would stop short of its
  // level in bought.
  UIManager::instance->AddMoney(100000);
  for (int line = 0; line < 6; ++line)
    for (int n = 0; n < bought[line]; ++n) UIManager::instance->OnBtnUpgrade(line);

  h.Restart();
  spawn("hud");
  Character& v = *spawn("vehicle").Get<Character>();
  const UIManager& ui = *UIManager::instance;
  // Compared before the first frame has run, so the saved levels must be in place as soon as the
  // HUD is spawned.
  ASSERT_EQ((std::vector<int>{ui.currentLvlTrimmer, ui.currentLvlEngine, ui.currentLvlCountBlades,
                              ui.currentLvlStrBlades, ui.currentLvlSpeedMove, ui.currentLvlSizeMower}),
            std::vector<int>(std::begin(bought), std::end(bought)))
      << "the levels were saved and read back";
  ASSERT_TRUE(v.bladesAnim && v.config);
  h.Step();

  // The model of each line's level, and only it.
  auto shown = [](const std::vector<Ref<SceneObject>>& models) {
    std::vector<int> active;
    for (size_t i = 0; i < models.size(); ++i)
      if (models[i] && models[i]->ActiveSelf()) active.push_back(static_cast<int>(i));
    return active;
  };
  // The braces make a list with one element, the level itself, so this fails if a second model is
  // active as well as if the right one is not.
  EXPECT_EQ(shown(v.mowers), std::vector<int>{bought[0]}) << "mower deck";
  EXPECT_EQ(shown(v.engines), std::vector<int>{bought[1]}) << "engine";
  EXPECT_EQ(shown(v.blades), std::vector<int>{bought[2]}) << "blade set";
  const Color steel = ui.upgraderConfig->strColor[static_cast<size_t>(bought[3])];
  auto paint = v.blades[static_cast<size_t>(bought[2])]->FindAllInChildren<MeshDrawer>(true);
  // With no drawers the loop below would pass without checking a single colour.
  ASSERT_FALSE(paint.empty());
  for (MeshDrawer* d : paint) EXPECT_EQ(d->material.color, steel) << "the blade strength's colour";

  // Re-applied without the purchase effect: the blades keep spinning at full speed.
  for (int frame = 0; frame < 150; ++frame) {
    // Looked at on every one of the 150 frames, so a short change of speed cannot slip between two
    // samples.
    ASSERT_FLOAT_EQ(v.bladesAnim->Speed(), 1) << "frame " << frame;
    h.Step();
  }

  // The speed level drives the vehicle from its first cut on.
  const CharacterConfig& c = *v.config;
  const float upgraded = c.baseSpeed + c.stepSpeedInc * static_cast<float>(bought[4]);
  Cutter::OnStartGrassCut.Raise();
  // The slowdown is a percentage: a value of 20 would leave 0.8 of the upgraded speed. The event
  // is raised by hand, and once half a second passes without another cut, the full speed is back.
  EXPECT_FLOAT_EQ(v.speed, upgraded * (1 - c.persetSlowDownMove / 100.0f)) << "slowed in the cut";
  h.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(v.speed, upgraded) << "after the streak";

  // The size level widens the brush in car mode.
  v.currentBoost = 41;  // full, with room for the meter draining this frame
  h.Step();
  ASSERT_TRUE(v.IsBoosted());
  auto* capsule = v.cutter->Get<CapsuleCollider>();
  ASSERT_TRUE(capsule);
  // The size bonus is added before the doubling, so three bought levels widen the radius by six
  // steps.
  EXPECT_FLOAT_EQ(capsule->radius, (v.cutSize * v.cutSizeAddValue + c.stepSizeMowerInc * static_cast<float>(bought[5])) * 2);
}

TEST(UIManagerStart, FadesInHooksTheClickSoundToEveryButtonAndTakesTheClosedSprite) {
  GameHarness h;
  Hud hud(h);
  hud.Start();
  EXPECT_EQ(hud.ui->player.Get(), &hud.vehicle->Owner());
  EXPECT_EQ(hud.ui->btnAudio.Get(), hud.ui->Get<AudioSource>());
  EXPECT_EQ(hud.ui->closeCollectionSprite, ui::SpriteLibrary::Get("box_closed"));
  EXPECT_EQ(hud.ui->ps_collectionBtn.Get(), hud.collectionEffect);

  for (ui::Button* b : hud.buy) EXPECT_EQ(b->ListenerCount(), 1u) << "inactive buttons too";
  EXPECT_FALSE(hud.ui->btnAudio->IsPlaying());
  // The button has no binding of its own here, so the sound comes from the listener that the
  // manager attached.
  ASSERT_TRUE(hud.collectionButton->Click());
  EXPECT_TRUE(hud.ui->btnAudio->IsPlaying());

  EXPECT_GT(hud.ui->fader->Alpha(), 0.5f);
  // The fade-in takes no longer than this, and right after the first frame the fader is still more
  // than half opaque.
  h.StepSeconds(2.05f);
  EXPECT_FLOAT_EQ(hud.ui->fader->Alpha(), 0.0f);
}

TEST(UIManagerStart, WithoutAVehicleTheRestOfStartUpStillRuns) {
  GameHarness h;
  Hud hud(h, /*withPlayer=*/false);
  hud.Start();
  EXPECT_FALSE(hud.ui->player);
  EXPECT_EQ(hud.Balance(), "0");
  EXPECT_EQ(hud.Price(0), "10");
  EXPECT_EQ(hud.buy[0]->ListenerCount(), 1u);
  hud.ui->AddMoney(10);
  hud.ui->OnBtnUpgrade(0);  // bought, with no vehicle to show it
  EXPECT_EQ(hud.ui->currentLvlTrimmer, 1);
  // Closing normally frees the vehicle to move, so it has to manage without one too.
  hud.ui->OnClickBtnClose();
}

TEST(UIManagerHud, WithoutACollectionRoomTheCollectionButtonLeavesTheHudAsItIs) {
  GameHarness h;
  Hud hud(h);
  hud.Start();
  // The instance is static: a room left over from another test would be opened by the call below,
  // and the case would not be tested.
  ASSERT_FALSE(CollectionRoom::instance);
  hud.ui->OnShowCollection(true);
  EXPECT_TRUE(hud.ui->canvasMenu->ActiveSelf()) << "nothing could bring it back";
  EXPECT_FALSE(hud.vehicle->lockMove);
}

TEST(UIManagerStart, TheLevelTimerCountsScaledTimeFromTheScenesStart) {
  GameHarness h(0.02f);
  Hud hud(h);
  hud.Start();
  float atStart = hud.ui->timeLevelSeconds;
  // Start() runs a single frame of 0.02 s, so the timer may hold at most that, plus a little for
  // rounding.
  EXPECT_LE(atStart, 0.021f);
  h.Step(100);
  EXPECT_NEAR(hud.ui->timeLevelSeconds - atStart, 2.0f, 1e-3);
}

TEST(UIManagerHud, BoostBarEffectAndCaption) {
  GameHarness h;
  Hud hud(h);
  hud.Start();
  hud.ui->UpdateBoost(25);
  EXPECT_FLOAT_EQ(hud.ui->sliderBoost->Value(), 25);
  hud.ui->UpdateBoost(40);
  hud.ui->ShowBoost();
  EXPECT_TRUE(hud.ui->ps_Boost->IsPlaying());
  EXPECT_TRUE(hud.ui->boostText->ActiveSelf());

  hud.ui->StartResetBoost();
  EXPECT_FALSE(hud.ui->ps_Boost->IsPlaying());
  // The meter runs down over about a second: half a second in it is between 40 and 0, and at 1.05
  // s it has reached 0.
  h.StepSeconds(0.5f);
  float midway = hud.ui->sliderBoost->Value();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 40);
  h.StepSeconds(0.55f);
  EXPECT_FLOAT_EQ(hud.ui->sliderBoost->Value(), 0);
  EXPECT_TRUE(hud.ui->boostText->ActiveSelf()) << "the caption goes by its own animation";
}

TEST(UIManagerHud, CollectionButtonLightsUpAndOpeningTheRoomClosesIt) {
  GameHarness h;
  Hud hud(h);
  SceneObject& roomObject = h.world().CreateUnbornObject("Room");
  auto& room = roomObject.Add<CollectionRoom>();
  SceneObject& roomCanvas = h.Make("Room Canvas");
  // Hidden first, so that finding it active later proves that the manager opened the room.
  roomCanvas.SetActive(false);
  room.canvasMenu = &roomCanvas;
  h.world().Awaken(roomObject);
  hud.Start();
  auto* image = hud.ui->collectionBtn->Get<ui::Image>();

  hud.ui->ShowNewCollectionEffect(true);
  EXPECT_EQ(image->GetSprite(), ui::SpriteLibrary::Get("box_open"));
  EXPECT_TRUE(hud.collectionEffect->IsPlaying());

  hud.ui->OnShowCollection(true);
  EXPECT_TRUE(hud.vehicle->lockMove);
  EXPECT_FALSE(hud.ui->canvasMenu->ActiveSelf());
  EXPECT_EQ(image->GetSprite(), ui::SpriteLibrary::Get("box_closed"));
  EXPECT_FALSE(hud.collectionEffect->IsPlaying());
  EXPECT_TRUE(roomCanvas.ActiveSelf()) << "the room is shown";

  hud.ui->OnShowCollection(false);
  EXPECT_FALSE(hud.vehicle->lockMove);
  EXPECT_TRUE(hud.ui->canvasMenu->ActiveSelf());
  EXPECT_FALSE(roomCanvas.ActiveSelf());
}

TEST(UIManagerHud, ACollectionButtonWithoutAnEffectStillSwitchesItsSprite) {
  GameHarness h;
  Hud hud(h);
  // Removed before Start(), which is when the manager looks for the effect, so its reference stays
  // empty.
  h.world().Destroy(hud.collectionEffect->Owner());
  hud.Start();
  EXPECT_FALSE(hud.ui->ps_collectionBtn);
  hud.ui->ShowNewCollectionEffect(true);
  EXPECT_EQ(hud.ui->collectionBtn->Get<ui::Image>()->GetSprite(), ui::SpriteLibrary::Get("box_open"));
}

TEST(UIManagerHud, CollectionPositionIsTheButtonsPivotInScreenPixels) {
  GameHarness h;
  Hud hud(h);
  hud.Start();
  Vector3 p = hud.ui->GetPosCollection();
  EXPECT_FLOAT_EQ(p.x, 1260);  // top right corner, 20 px in
  EXPECT_FLOAT_EQ(p.y, 20);
  EXPECT_FLOAT_EQ(p.z, 0);
  Screen::SetSize(720, 1280);
  Vector3 q = hud.ui->GetPosCollection();
  // The 20 px margin is in canvas units and scales with the canvas. No frame runs after the
  // resize, so the position must be worked out at the time of the call.
  EXPECT_NEAR(q.x, 720 - 20 * hud.ui->Get<ui::Canvas>()->ScaleFactor(), 1e-3) << "follows the screen";
}

TEST(UIManagerHud, FaderGoesToTheAskedAlpha) {
  GameHarness h;
  Hud hud(h);
  hud.Start();
  // Lets the start-up fade finish, so that the new one starts from alpha 0 and has the image to
  // itself.
  h.StepSeconds(2.1f);
  hud.ui->FaderStart(1, 2);
  h.StepSeconds(1);
  EXPECT_GT(hud.ui->fader->Alpha(), 0.2f);
  EXPECT_LT(hud.ui->fader->Alpha(), 1);
  h.StepSeconds(1.05f);
  EXPECT_FLOAT_EQ(hud.ui->fader->Alpha(), 1);
}

}  // namespace
}  // namespace platform::testing
