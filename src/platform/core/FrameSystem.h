#pragma once
// A platform system that takes part in the frame (input, physics, tweens, rendering...).
// The world calls each hook in its slot, systems in the order they were added.
namespace platform {

class SceneObject;

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // Slot 1: window events and input. May send pause/focus/quit to the world.
  virtual void OnInput() {}
  // Slot 3, after every OnPhysicsStep handler of one fixed step: step the physics world
  // and send trigger and body reports. Time::DeltaTime() reads the fixed step here.
  virtual void OnPhysicsWorldStep(float /*fixedDelta*/) {}
  // Slot 5, after timed routines: tweens, particles, animators (scaled frame time).
  virtual void OnAnimate(float /*deltaTime*/) {}
  // Slot 7, in three passes over the systems: the scene (OnRender), screen overlays drawn
  // into the frame's ImGui draw lists (OnOverlay), then presenting the frame (OnPresent).
  virtual void OnRender() {}
  virtual void OnOverlay() {}
  virtual void OnPresent() {}
};

}  // namespace platform
