#pragma once
// One tween as the TweenSystem keeps it: pooled, so a finished record is reused by the
// next tween instead of being freed. Internal to the tween facility.
#include <cstdint>
#include <functional>

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace platform {

enum class TweenKind : uint8_t {
  Position,       // world position
  PositionAxis,   // one axis of the world position
  LocalScale,
  Rotation,       // world rotation, the shortest way
  LocalRotation,  // local rotation, the shortest way
  Float,          // through getFloat / setFloat
  Color,          // through getColor / setColor
  Vector3,        // through getVector / setVector
  PunchScale,
  ShakeScale,
};

// Four floats hold any animated value (float, vector, colour, rotation).
struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

struct TweenRecord {
  uint32_t generation = 1;
  uint32_t self = 0;  // index in the pool
  bool inUse = false;    // taken from the pool
  bool running = false;  // neither finished nor killed
  bool started = false;  // the delay is over and the start value captured
  bool targetIsComponent = false;
  TweenKind kind = TweenKind::Position;
  ObjectId target;

  float delay = 0;
  float duration = 0;
  float elapsed = 0;  // within the current loop
  float step = -1;    // time to advance in this frame's pass; -1: not this frame
  int loops = 1;      // -1: forever
  int loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  int axis = 0;

  TweenValue from, to;
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<platform::Color()> getColor;
  std::function<void(platform::Color)> setColor;
  std::function<platform::Vector3()> getVector;
  std::function<void(platform::Vector3)> setVector;
  std::function<void()> onComplete;

  // Punch and shake.
  platform::Vector3 amount;  // punch vector, or shake strength per axis
  int vibrato = 10;
  float elasticity = 1;
  float randomness = 90;
  bool fadeOut = true;
  int segment = -1;  // shake: the segment whose ends are segFrom..segTo
  platform::Vector3 segFrom, segTo, lastDir;
  uint32_t rng = 0;
};

}  // namespace platform
