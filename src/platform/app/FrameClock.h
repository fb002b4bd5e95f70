#pragma once
// The window loop's frame time: the wall time between frames, at most 0.1 s (a stall is
// not a leap of the game), and after a pause the frame time from before it, so a game
// that was minimised for a minute does not leap a minute (nor 0.1 s) when it comes back.
namespace platform {

class FrameClock {
 public:
  // `start`: when the loop began, on the clock that Tick is given.
  explicit FrameClock(double start) : last_(start) {}
  // Seconds of the frame that begins at `now` (seconds on any steady clock).
  float Tick(double now);
  // No frames run while held; the first Tick after it repeats the last frame's time.
  void Hold() { held_ = true; }

 private:
  double last_;
  float lastDelta_ = 1.0f / 60.0f;  // what a pause before the first frame repeats
  bool held_ = false;
};

}  // namespace platform
