#include "ui/UIManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fmt/format.h>
#include <limits>
#include <string>

#include "Tags.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/SceneList.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTweens.h"
#include "save/SaveDataUI.h"
#include "save/SaveSlot.h"
#include "services/Analytics.h"
#include "ui/BoosUIIcon.h"
#include "ui/LevelCard.h"
#include "ui/ProgressLevel.h"

using namespace platform;

platform::ClaimedInstance<UIManager> UIManager::instance;

namespace {

// "0.00" of `value` the way the balance has always read: the float's value to its 7
// significant digits first, then rounded half away from zero to two decimals, so 1005
// reads 1.01K (the float 1.005f is 1.00499999... and would round down) and the text
// never depends on the machine's locale. `value` is positive and below 10,000 here.
std::string TwoDecimals(float value) {
  char buf[32];
  const auto written = fmt::format_to_n(buf, sizeof buf, "{:.6e}", static_cast<double>(value));
  if (written.size > sizeof buf) return "0.00";
  const char* const end = written.out;
  // [buf, end) = "d.dddddde[+-]XX": seven digits and a decimal exponent. Nothing past
  // `end` was written (no terminator), so every read stays inside it.
  const char* const e = std::find(static_cast<const char*>(buf), end, 'e');
  int64_t mantissa = 0;
  for (const char* p = buf; p < e; ++p)
    if (*p >= '0' && *p <= '9') mantissa = mantissa * 10 + (*p - '0');
  int exponent = 0;
  if (e < end) {
    const char* digits = e + 1;
    if (digits < end && *digits == '+') ++digits;  // from_chars takes a '-' but no '+'
    if (std::from_chars(digits, end, exponent).ec != std::errc()) return "0.00";
  }
  // value = mantissa * 10^(exponent - 6); hundredths = mantissa * 10^(exponent - 4).
  // Values here are below 10,000 (exponent <= 3), so the product stays in range.
  const int shift = std::clamp(exponent - 4, -18, 0);
  int64_t div = 1;
  for (int i = 0; i < -shift; ++i) div *= 10;
  const int64_t hundredths = (mantissa + div / 2) / div;
  std::string frac = std::to_string(hundredths % 100);
  if (frac.size() < 2) frac.insert(0, 1, '0');
  return std::to_string(hundredths / 100) + "." + frac;
}

}  // namespace

std::string UIManager::FormatMoney(int balance) {
  // Thresholds are strict: 1000 is still "1000", 1,000,000 is "1000.00K".
  if (balance > 1000000000) return TwoDecimals(static_cast<float>(balance) / 1000000000.0f) + "B";
  if (balance > 1000000) return TwoDecimals(static_cast<float>(balance) / 1000000.0f) + "M";
  if (balance > 1000) return TwoDecimals(static_cast<float>(balance) / 1000.0f) + "K";
  return std::to_string(balance);
}

void UIManager::Describe(platform::Fields& f) {
  f.Field("countMoneyTxt", countMoneyTxt);
  f.Field("upgradePanel", upgradePanel);
  f.Field("sliderBoost", sliderBoost);
  f.Field("boostText", boostText);
  f.Field("ps_Boost", ps_Boost);
  f.Field("levelProgress", levelProgress);
  f.Field("upgraderConfig", upgraderConfig);
  f.Field("profressTrimmer", profressTrimmer);
  f.Field("coastTrimmer", coastTrimmer);
  f.Field("profressEngine", profressEngine);
  f.Field("coastEngine", coastEngine);
  f.Field("profressCountBlades", profressCountBlades);
  f.Field("coastBlades", coastBlades);
  f.Field("profressStrBlades", profressStrBlades);
  f.Field("coastStrBlades", coastStrBlades);
  f.Field("profressSpeedMove", profressSpeedMove);
  f.Field("coastSpeedMove", coastSpeedMove);
  f.Field("profressSizeMower", profressSizeMower);
  f.Field("coastSizeMower", coastSizeMower);
  f.Field("lineTitles", lineTitles);
  f.Field("lineEffects", lineEffects);
  f.Field("collectionBtn", collectionBtn);
  f.Field("openCollectionSprite", openCollectionSprite);
  f.Field("newCollectionMark", newCollectionMark);
  f.Field("canvasMenu", canvasMenu);
  f.Field("fader", fader);
  // The scene's starting balance; the saved one is added to it on the first frame.
  f.Field("countMoney", countMoney);
}

void UIManager::OnCreate() {
  instance.Claim(*this);
  LoadGame();
}

void UIManager::OnStart() {
  if (fader) ui::UiTweens::Fade(*fader, 0, 2);
  AddMoney(tempMoney);
  loadedMoneyAdded_ = true;
  Application::SetTargetFrameRate(60);
  player = GetWorld().FindWithTag(Tags::kPlayer);
  SetUpProgress();

  btnAudio = Get<AudioSource>();
  Ref<UIManager> self = this;
  for (ui::Button* button : GetWorld().FindAll<ui::Button>(true))
    button->AddListener([self] {
      if (self) self->OnBtnSound();
    });

  boostUIIcon = Owner().FindInChildren<BoosUIIcon>();
  if (collectionBtn) {
    if (auto* image = collectionBtn->Get<ui::Image>()) closeCollectionSprite = image->GetSprite();
    ps_collectionBtn = collectionBtn->FindInChildren<ParticleSystem>();
  }

  if (player) ApplyLevelsToPlayer();

  if (Analytics::instance) Analytics::instance->LevelStart();
}

void UIManager::AddMoney(int count) {
  if (!doPunchMoney && countMoneyTxt) {
    SceneObject& text = countMoneyTxt->Owner();
    SceneObject& holder = text.Parent() ? *text.Parent() : text;
    doPunchMoney = true;
    Ref<UIManager> self = this;
    Tween::PunchScale(holder, {0.1f, 0.1f, 0.1f}, 0.2f, 1, 1).OnComplete([self] {
      if (self) self->doPunchMoney = false;
    });
  }
  // The balance and a count can both come from a save file: the sum saturates rather
  // than overflow.
  const int64_t sum = int64_t{countMoney} + count;
  if (count > 0 && loadedMoneyAdded_)
    earnedInLevel = static_cast<int>(std::min<int64_t>(int64_t{earnedInLevel} + count, INT32_MAX));
  countMoney = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  if (countMoney != sum)
    Log::Error("the balance cannot hold " + std::to_string(sum) + "; it stays at " + std::to_string(countMoney));
  if (countMoneyTxt) countMoneyTxt->SetText(FormatMoney(countMoney));
}

void UIManager::OnUpdate() { timeLevelSeconds += Time::DeltaTime(); }

void UIManager::LevelFinish() {
  if (Analytics::instance) Analytics::instance->LevelFinish(timeLevelSeconds);
  if (LevelCard* card = Owner().FindInChildren<LevelCard>(true))
    card->Show(SceneList::ActiveIndex(), levelProgress ? levelProgress->StarsShown() : 0, earnedInLevel);
}

void UIManager::OnAppPause(bool paused) {
  if (paused) SaveGame();
}

void UIManager::OnDestroy() { SaveGame(); }

void UIManager::LoadGame() {
  SaveDataUI data;
  if (SaveSlot::kUI.Load(data) != SaveFileStatus::Loaded) return;
  tempMoney = data.totalMoney;
  currentLvlTrimmer = data.currentLvlTrimmer;
  currentLvlEngine = data.currentLvlEngine;
  currentLvlCountBlades = data.currentLvlCountBlades;
  currentLvlStrBlades = data.currentLvlStrBlades;
  currentLvlSpeedMove = data.currentLvlSpeedMove;
  currentLvlSizeMower = data.currentLvlSizeMower;
  SaveSlot::kUI.LogLoaded();
}

void UIManager::SaveGame() {
  SaveDataUI data;
  // Paused or destroyed before the first frame (home pressed while the level loads), the
  // loaded balance is not in countMoney yet: it must still be written.
  data.totalMoney = loadedMoneyAdded_
                        ? countMoney
                        : static_cast<int>(std::clamp<int64_t>(int64_t{countMoney} + tempMoney, INT32_MIN, INT32_MAX));
  data.currentLvlTrimmer = currentLvlTrimmer;
  data.currentLvlEngine = currentLvlEngine;
  data.currentLvlCountBlades = currentLvlCountBlades;
  data.currentLvlStrBlades = currentLvlStrBlades;
  data.currentLvlSpeedMove = currentLvlSpeedMove;
  data.currentLvlSizeMower = currentLvlSizeMower;
  SaveSlot::kUI.Save(data);
}
