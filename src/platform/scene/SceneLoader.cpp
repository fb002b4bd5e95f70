/*
 * Turns a build index or file path into a Target, reads that file into a plan and swaps the world
 * over to it. LoadNow and LoadFileNow do this on the spot, Request and RequestFile leave the
 * target in pending_ for an end-of-frame callback, and a background request moves through its
 * stages from OnInput. All these routes end in Activate, which unloads the old scene and records
 * the new one as active. The plan is complete before Activate runs, so a file that fails to read
 * leaves the current scene untouched.
 */
#include "platform/scene/SceneLoader.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/AssetDir.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/PlanBuilder.h"
#include "platform/scene/SceneFile.h"

namespace platform {

namespace {

Result<std::vector<std::string>> ReadBuildList() {
  const std::string label = "build.json";
  auto doc = JsonText::ReadFile(AssetDir::File(label), label);
  if (!doc) return Failure{doc.Error()};
  const auto& j = doc.Value();
  auto scenes = j.is_object() ? j.find("scenes") : j.end();
  if (!j.is_object() || scenes == j.end() || !scenes->is_array())
    return Failure{label + ": expected {\"scenes\": [\"scenes/startup.json\", ...]}"};
  std::vector<std::string> files;
  // One entry that is not a string fails the whole list; skipping it would shift the build index
  // of the scenes after it.
  for (size_t i = 0; i < scenes->size(); ++i) {
    if (!(*scenes)[i].is_string())
      return Failure{label + ": scenes[" + std::to_string(i) + "]: expected a file name, got " +
                       JsonText::Brief((*scenes)[i])};
    files.push_back((*scenes)[i].get<std::string>());
  }
  return files;
}

// A path that cannot be resolved matches nothing, so TargetForFile then falls back to index -1.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ea, eb;
  auto ca = std::filesystem::weakly_canonical(a, ea), cb = std::filesystem::weakly_canonical(b, eb);
  return !ea && !eb && ca == cb;
}

}  // namespace

const std::vector<std::string>& SceneLoader::Build() {
  if (!build_) {
    auto list = ReadBuildList();
    if (!list) Log::Error(list.Error());
    // A failed read is stored as an empty list, so build.json is not read again and its error is
    // logged once.
    build_ = list ? std::move(list.Value()) : std::vector<std::string>{};
  }
  return *build_;
}

void SceneLoader::UseBuild(std::vector<std::string> files) { build_ = std::move(files); }

Result<SceneLoader::Target> SceneLoader::TargetFor(int index) {
  const auto& build = Build();
  if (index < 0 || index >= static_cast<int>(build.size())) {
    // With 3 scenes, index 3 reports "the build has 3 scenes (0..2)". An empty build leaves the
    // range out, since size() - 1 would wrap around.
    return Failure{"cannot load scene index " + std::to_string(index) + ": the build has " +
                   std::to_string(build.size()) + " scene" + (build.size() == 1 ? "" : "s") +
                   (build.empty() ? "" : " (0.." + std::to_string(build.size() - 1) + ")")};
  }
  const std::string& entry = build[static_cast<size_t>(index)];
  return Target{AssetDir::File(entry).string(), entry, index};
}

SceneLoader::Target SceneLoader::TargetForFile(const std::string& path) {
  const auto& build = Build();
  for (size_t i = 0; i < build.size(); ++i)
    if (SameFile(path, AssetDir::File(build[i]).string())) return Target{path, path, static_cast<int>(i)};
  return Target{path, path, -1};
}

bool SceneLoader::Activate(ObjectPlan& plan, const Target& t) {
  const std::function<bool()> stop = stop_ ? stop_ : [] { return Application::QuitRequested(); };
  // Before the swap the current scene is whole, and quitting saves it as it is.
  if (stop()) {
    Log::Info("scene load of " + t.label + " not begun: quitting");
    return false;
  }
  world_.UnloadScene();
  // Set before anything is built, so creation handlers that ask for the active scene already see
  // the new one. A stop further down does not set it back.
  activeIndex_ = t.index;
  activeFile_ = t.label;
  std::vector<SceneObject*> nodes;
  PlanBuilder::Build(plan, world_, nullptr, nodes);
  // Checked object by object, so a quit does not wait for every grass field to fill. The
  // owners that were built have read their saves and write back what they read; those not
  // built never run a handler, so none writes over a good file.
  size_t built = 0;
  auto counted = [&stop, &built] {
    if (stop()) return true;
    ++built;
    return false;
  };
  for (size_t i = 0; i < nodes.size(); ++i) {
    // nodes[i] pairs with plan.nodes[i]. Objects with a parent in the plan are skipped, so Awaken
    // is called here on the roots alone.
    if (plan.nodes[i].parent >= 0 || world_.Awaken(*nodes[i], counted)) continue;
    Log::Info("scene load of " + t.label + " stopped after " + std::to_string(built) + " of " +
              std::to_string(nodes.size()) + " objects: quitting");
    return false;
  }
  Log::Info("scene loaded: " + t.label);
  return true;
}

Result<void> SceneLoader::LoadTarget(const Target& t) {
  auto plan = SceneFile::Read(t.file, t.label);
  if (!plan) return Failure{plan.Error()};
  // The result is not passed on: a load stopped by quitting returns success here, while the
  // background route marks its handle failed.
  Activate(plan.Value(), t);
  return Result<void>::Success();
}

Result<void> SceneLoader::LoadNow(int index) {
  auto t = TargetFor(index);
  if (!t) return Failure{t.Error()};
  return LoadTarget(t.Value());
}

Result<void> SceneLoader::LoadFileNow(const std::string& path) { return LoadTarget(TargetForFile(path)); }

void SceneLoader::Request(int index) {
  auto t = TargetFor(index);
  if (!t) {
    Log::Error(t.Error());
    return;
  }
  Schedule(std::move(t).Value());
}

void SceneLoader::RequestFile(const std::string& path) { Schedule(TargetForFile(path)); }

void SceneLoader::Schedule(Target t) {
  pending_ = std::move(t);
  CancelBackground("replaced by a later scene load");
  if (scheduled_) return;
  scheduled_ = true;
  world_.AtEndOfFrame([this] {
    // Flag and target are cleared before loading, so a request made by a creation handler of the
    // new scene registers its own callback. Request(1) then Request(2) in one frame share a
    // callback, which loads only 2.
    scheduled_ = false;
    if (!pending_) return;
    Target next = std::move(*pending_);
    pending_.reset();
    if (Result<void> s = LoadTarget(next); !s) Log::Error(s.Error());
  });
}

void SceneLoader::CancelBackground(const std::string& why) {
  if (background_.stage == Stage::None) return;
  background_.state->done = true;
  background_.state->failed = true;
  background_.state->error = why;
  // Dropping the state makes a callback already queued for this job see a mismatch and return.
  background_ = {};
}

SceneLoadHandle SceneLoader::RequestInBackground(int index) {
  auto state = std::make_shared<SceneLoadHandle::State>();
  state->index = index;
  // Resolved before CancelBackground, so a bad index leaves a running background load alone.
  auto t = TargetFor(index);
  if (!t) {
    Log::Error(t.Error());
    state->done = state->failed = true;
    state->error = t.Error();
    return SceneLoadHandle(state);
  }
  CancelBackground("replaced by a later scene load");
  background_.stage = Stage::Requested;
  background_.target = std::move(t).Value();
  background_.state = state;
  return SceneLoadHandle(state);
}

void SceneLoader::OnInput() {
  // Each stage is picked up at the start of a frame and done at its end, so reading and
  // swapping land on two different frames after the request.
  auto state = background_.state;
  if (background_.stage == Stage::Requested) {
    background_.stage = Stage::Reading;
    world_.AtEndOfFrame([this, state] {
      // The captured shared_ptr keeps the old state alive, so a newer job cannot reuse its address
      // and comparing pointers tells jobs apart.
      if (background_.state != state || background_.stage != Stage::Reading) return;
      auto plan = SceneFile::Read(background_.target.file, background_.target.label);
      if (!plan) {
        Log::Error(plan.Error());
        state->done = state->failed = true;
        state->error = plan.Error();
        background_ = {};
        return;
      }
      background_.plan = std::move(plan.Value());
      // Requested in frame 10 after its OnInput, a scene is read at the end of frame 11 and
      // swapped in at the end of 12.
      background_.stage = Stage::Read;
    });
  } else if (background_.stage == Stage::Read) {
    background_.stage = Stage::Activating;
    world_.AtEndOfFrame([this, state] {
      if (background_.state != state || background_.stage != Stage::Activating) return;
      Background job = std::move(background_);
      // Cleared before Activate, so a load requested by a creation handler neither marks this job
      // failed nor is wiped out afterwards.
      background_ = {};
      const bool whole = Activate(*job.plan, job.target);
      job.state->done = true;
      if (!whole) {
        job.state->failed = true;
        job.state->error = "stopped: quitting";
      }
    });
  }
}

}  // namespace platform
