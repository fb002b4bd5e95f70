#pragma once
// Drives the vehicle by itself when the run asks for it (kFlag): it pushes the
// on-screen joystick toward uncut grass, so the demo, the smoke test and the benchmarks
// play through the same input path as a player. Idle otherwise.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/Joystick.h"

class GrassDrawer;

class Autopilot : public platform::Behaviour {
 public:
  // The game's command-line flag that engages every autopilot of the run.
  static constexpr const char* kFlag = "--autopilot";
  // How long a headless autopilot run lasts unless the command line says otherwise.
  static constexpr float kHeadlessSeconds = 60;

  platform::Ref<platform::ui::Joystick> joystick;
  float arriveDistance = 0.8f;
  float retargetSeconds = 4;
  int samples = 12;  // random uncut points looked at per choice; the nearest wins

  // Forces the autopilot on whatever the command line said (tests).
  void Engage() { engaged_ = true; }
  bool HasTarget() const { return hasTarget_; }
  platform::Vector3 Target() const { return target_; }

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  bool ChooseTarget();
  // The level's grass fields, looked up once (fields are part of the level, not spawned
  // while it runs); looked up again only when every one of them is gone.
  const std::vector<platform::Ref<GrassDrawer>>& GrassFields();

  bool engaged_ = false;
  bool hasTarget_ = false;
  platform::Vector3 target_;
  float sinceChoice_ = 0;
  std::vector<platform::Ref<GrassDrawer>> fields_;
};
