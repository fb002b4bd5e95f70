/*
 * Sends level starts and finishes to up to three service clients, each under its own condition:
 * game analytics gets every call, app events only once initialized, mobile analytics only when a
 * client exists. OnCreate must run first, since it claims the shared instance, starts the clients
 * and loads the stored finish count. LevelStart and LevelFinish then share that count and one
 * parameter map, and each return from pause goes through InitAppEvents again.
 */
#include "services/Analytics.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneList.h"
#include "platform/services/ServiceClients.h"
#include "save/PreferenceKeys.h"

using namespace platform;

ClaimedInstance<Analytics> Analytics::instance;

std::string Analytics::LevelName(int index) {
  // The longest result, "level-2147483648", needs 17 bytes with its terminator.
  char text[24];
  std::snprintf(text, sizeof text, "level%03d", index);
  return text;
}

int Analytics::RoundSeconds(float time) {
  // NaN would fail both range tests below and reach the integer cast, where the result is
  // undefined.
  if (std::isnan(time)) return 0;
  // The default rounding mode is to nearest with ties to even; say so rather than rely on
  // whoever set the mode last.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  // Under this mode 2.5 gives 2 and 3.5 gives 4. The caller's mode is put back right after.
  const double rounded = std::nearbyint(static_cast<double>(time));
  std::fesetround(mode);
  // Clamping comes before the cast because converting an out-of-range double to int is undefined;
  // infinities end up here too.
  if (rounded <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (rounded >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int>(rounded);
}

void Analytics::Describe(Fields&) {}

void Analytics::OnCreate() {
  instance.Claim(*this);
  KeepAcrossScenes(Owner());
  ServiceClients::GameAnalytics().Initialize();
  InitAppEvents(true);
  level_count = PreferenceKeys::Get(PreferenceKeys::kLevelCount);
}

void Analytics::InitAppEvents(bool atStart) {
  IAppEventsClient& social = ServiceClients::AppEvents();
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  // The callback may run after this reporter is destroyed, so it holds a Ref and tests it instead
  // of capturing this.
  Ref<Analytics> self = this;
  social.Initialize([self] {
    if (self) self->OnInitComplete();
  });
  // Only the start says so; a resume asks again quietly.
  if (atStart) Log::Info("Social SDK initialization requested, app id " + social.AppId());
}

void Analytics::OnInitComplete() { Log::Info("Success Response: OnInitComplete Called"); }

void Analytics::OnAppPause(bool paused) {
  if (paused) return;
  InitAppEvents(false);
}

void Analytics::LevelStart() {
  const int index = SceneList::ActiveIndex();
  const std::string name = LevelName(index);
  ServiceClients::GameAnalytics().SendProgression(ProgressionStatus::Start, name);
  IAppEventsClient& social = ServiceClients::AppEvents();
  // An event raised before initialization completes is skipped, not queued for later.
  if (social.IsInitialized()) social.LogAppEvent("level_started", static_cast<float>(index));
  if (IMobileAnalyticsClient* mobile = ServiceClients::MobileAnalytics()) {
    eventParameters["level_number"] = index;
    eventParameters["level_name"] = name;
    eventParameters["level_count"] = level_count;
    mobile->ReportEvent("level_start", eventParameters);
    mobile->SendBufferedEvents();
  }
}

void Analytics::LevelFinish(float time) {
  // Stored before any report, so a crash inside a service client still counts the finish.
  if (level_count < std::numeric_limits<int>::max()) ++level_count;
  PreferenceKeys::Set(PreferenceKeys::kLevelCount, level_count);
  const int index = SceneList::ActiveIndex();
  const std::string name = LevelName(index);
  ServiceClients::GameAnalytics().SendProgression(ProgressionStatus::Complete, name);
  IAppEventsClient& social = ServiceClients::AppEvents();
  if (social.IsInitialized()) social.LogAppEvent("level_complete", static_cast<float>(index));
  if (IMobileAnalyticsClient* mobile = ServiceClients::MobileAnalytics()) {
    eventParameters["level_number"] = index;
    eventParameters["level_name"] = name;
    eventParameters["level_count"] = level_count;
    eventParameters["time"] = RoundSeconds(time);
    mobile->ReportEvent("level_finish", eventParameters);
    mobile->SendBufferedEvents();
  }
}
