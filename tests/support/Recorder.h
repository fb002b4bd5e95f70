#pragma once
// A behaviour that writes every handler call into a shared journal, as "name:Handler".
// Declare the journal before the harness: the harness destroys the objects last.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace platform::testing {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
 public:
  explicit Recorder(Journal* journal, std::string label = {}) : journal_(journal), label_(std::move(label)) {}
  void OnCreate() override { Note("Create"); }
  void OnEnable() override { Note("Enable"); }
  void OnStart() override { Note("Start"); }
  void OnPhysicsStep() override { Note("PhysicsStep"); }
  void OnUpdate() override { Note("Update"); }
  void OnLateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("Disable"); }
  void OnDestroy() override { Note("Destroy"); }
  void OnAppPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnAppFocus(bool f) override { Note(f ? "Focus" : "Blur"); }
  void OnAppQuit() override { Note("Quit"); }

 private:
  void Note(const char* what) { journal_->push_back((label_.empty() ? Owner().Name() : label_) + ":" + what); }
  Journal* journal_;
  std::string label_;
};

}  // namespace platform::testing
