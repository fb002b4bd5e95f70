#pragma once
// How a looping tween starts its next round: from the start again, or back the way it came.
namespace platform {

enum class LoopType { Restart, Yoyo };

}  // namespace platform
