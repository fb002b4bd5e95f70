#pragma once
// Watches a scene load started with SceneList::LoadInBackground.
#include <memory>
#include <string>

namespace platform {

class SceneLoadHandle {
 public:
  SceneLoadHandle() = default;

  // True once the new scene is in place, or the load has failed or was replaced by a later one.
  bool IsDone() const { return state_ && state_->done; }
  bool Failed() const { return state_ && state_->failed; }
  // Why it failed (already logged); empty otherwise.
  const std::string& Error() const {
    static const std::string none;
    return state_ ? state_->error : none;
  }
  int Index() const { return state_ ? state_->index : -1; }
  bool IsValid() const { return state_ != nullptr; }

 private:
  friend class SceneLoader;
  struct State {
    int index = -1;
    bool done = false;
    bool failed = false;
    std::string error;
  };
  explicit SceneLoadHandle(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

}  // namespace platform
