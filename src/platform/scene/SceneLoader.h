#pragma once
// The frame system behind SceneList: knows the build's scene list and the active scene,
// and swaps scenes at the end of a frame (the current scene's objects go, except those
// kept across scenes, with their handlers; then the new ones are built and awakened).
// A scene that fails to load is logged and the current scene stays.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Result.h"
#include "platform/scene/ObjectPlan.h"
#include "platform/scene/SceneLoadHandle.h"

namespace platform {

class World;

class SceneLoader final : public FrameSystem {
 public:
  explicit SceneLoader(World& world) : world_(world) {}

  // The scene files of the build, relative to the asset root, from assets/build.json
  // (read on first use; an unreadable list is logged and counts as empty).
  const std::vector<std::string>& Build();
  // Replaces the build list (tests, tools).
  void UseBuild(std::vector<std::string> files);
  int Count() { return static_cast<int>(Build().size()); }
  // The build index of the loaded scene; -1 before any, or for a file outside the list.
  int ActiveIndex() const { return activeIndex_; }
  // The label of the loaded scene's file (empty before any).
  const std::string& ActiveFile() const { return activeFile_; }

  // At the end of this frame. An index outside the build is logged and ignored.
  // A later request in the same frame replaces an earlier one, and cancels a background load.
  void Request(int index);
  void RequestFile(const std::string& path);
  // Reads and checks the file at the end of the next frame, swaps scenes at the end of
  // the frame after; the caller's frame does no loading work.
  SceneLoadHandle RequestInBackground(int index);

  // Immediately (start-up, tools): nothing runs in between, so call outside a frame.
  Result<void> LoadNow(int index);
  Result<void> LoadFileNow(const std::string& path);

  // Asked before a scene swap begins and between the objects of the scene being built.
  // Once it says so the swap does not begin, or the objects not yet built stay unborn, and
  // the caller must then end the world (a quit during a long load: the application checks
  // its quit requests, signals included). Default: Application::QuitRequested().
  void SetStopCheck(std::function<bool()> stop) { stop_ = std::move(stop); }

  void OnInput() override;

 private:
  struct Target {
    std::string file;   // path to read
    std::string label;  // for messages
    int index = -1;
  };
  Result<Target> TargetFor(int index);
  Target TargetForFile(const std::string& path);
  Result<void> LoadTarget(const Target& t);
  // False when the stop check ended it: before the swap (the current scene stays) or
  // part way through building the new one.
  bool Activate(ObjectPlan& plan, const Target& t);
  void CancelBackground(const std::string& why);
  void Schedule(Target t);

  World& world_;
  std::function<bool()> stop_;
  std::optional<std::vector<std::string>> build_;
  int activeIndex_ = -1;
  std::string activeFile_;
  std::optional<Target> pending_;
  bool scheduled_ = false;

  enum class Stage { None, Requested, Reading, Read, Activating };
  struct Background {
    Stage stage = Stage::None;
    Target target;
    std::optional<ObjectPlan> plan;
    std::shared_ptr<SceneLoadHandle::State> state;
  } background_;
};

}  // namespace platform
