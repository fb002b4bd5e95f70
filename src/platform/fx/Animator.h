#pragma once
// Drives small motions of an object and its children from named parameters: float and
// integer parameters set by game code ("speed", "Part"), a playback speed (tweened to
// slow spinning blades), and a list of data-defined motions (see AnimatorMotion). It
// animates only while enabled; advanced in the OnAnimate slot by scaled frame time.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/fx/AnimatorMotion.h"

namespace platform {

class FxSystem;

class Animator : public Component {
 public:
  std::vector<AnimatorMotion> motions;

  // Parameters never set read as 0.
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value) { ints_[name] = value; }
  int GetInteger(const std::string& name) const;
  // Playback speed: 1 normal, 0 frozen. Negative runs poses backwards and spins the other way.
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  // Seconds (times speed) since the animator was last enabled.
  float PlayTime() const { return playTime_; }

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class FxSystem;
  struct Track {
    Ref<SceneObject> target;
    bool resolved = false;
    bool hasRest = false;
    Vector3 restPosition;
    Quaternion restRotation;
    int shown = -1;
  };
  void Advance(float dt);
  SceneObject* Target(size_t i);

  float speed_ = 1;
  float playTime_ = 0;
  std::unordered_map<std::string, float> floats_;
  std::unordered_map<std::string, int> ints_;
  std::vector<Track> tracks_;
  FxSystem* system_ = nullptr;
};

}  // namespace platform
