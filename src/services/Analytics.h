#pragma once
// Reports the start and the finish of every level to the three analytics services. One
// reporter lives for the whole run (its object is kept across scenes); it counts the
// levels finished on this device in the preference "level_count".
#include <map>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ClaimedInstance.h"
#include "platform/services/IMobileAnalyticsClient.h"

class Analytics : public platform::Behaviour {
 public:
  // The first reporter created while the slot is empty or destroyed.
  static platform::ClaimedInstance<Analytics> instance;

  // The active scene's level, at its first frame.
  void LevelStart();
  // The active scene's level, finished after `time` seconds; call before the next scene
  // starts loading.
  void LevelFinish(float time);

  // "level" and the build index zero-padded to three digits: level003, level1234.
  static std::string LevelName(int index);
  // Seconds to whole seconds, an exact half to the even neighbour; NaN reads 0 and values
  // beyond the 32-bit range are held at its ends.
  static int RoundSeconds(float time);

  void Describe(platform::Fields& f) override;

 protected:
  void OnCreate() override;
  void OnAppPause(bool paused) override;

 private:
  void OnInitComplete();
  void InitAppEvents(bool atStart);

  // Reused by every event and never cleared: a level start carries the last finish's "time".
  platform::AnalyticsParameters eventParameters;
  int level_count = 0;
};
