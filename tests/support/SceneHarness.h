#pragma once
// Headless scene fixture for tests: a Runtime of its own (so nothing of an earlier test's
// platform state is seen, and nothing of this one's outlives it), a fresh world with the
// platform's systems, a private data directory, a captured log and a fixed frame time.
// Build objects in code (or load scene files), step frames or seconds, and read logs,
// files and preferences.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/World.h"

namespace platform::testing {

class SceneHarness {
 public:
  explicit SceneHarness(float frameTime = 1.0f / 60.0f, uint64_t seed = 1234);
  ~SceneHarness();
  SceneHarness(const SceneHarness&) = delete;
  SceneHarness& operator=(const SceneHarness&) = delete;

  World& world() { return *world_; }
  LogCapture& log() { return *log_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  float frameTime() const { return frameTime_; }

  SceneObject& Make(std::string name, SceneObject* parent = nullptr) {
    return world_->CreateObject(std::move(name), parent);
  }
  template <class T>
  T& MakeWith(std::string name, SceneObject* parent = nullptr) {
    return Make(std::move(name), parent).Add<T>();
  }

  void Step(int frames = 1);
  // Whole frames covering `seconds` (rounded to the nearest frame count).
  void StepSeconds(float seconds);

  // Ends the run as closing the game does (quit notification, every object destroyed
  // with its handlers) and starts a new world over the same data directory, with the
  // in-memory preference cache dropped: what a restart of the game would see.
  void Restart();
  // Ends the run without starting a new one.
  void Shutdown();

 private:
  void Open();

  // Every piece of platform state the test touches; made first and gone last, it is the
  // whole reset between tests.
  Runtime runtime_;
  float frameTime_;
  std::filesystem::path dataDir_;
  std::unique_ptr<LogCapture> log_;
  std::unique_ptr<World> world_;
};

// A unique empty directory under the system's temp dir, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace platform::testing
