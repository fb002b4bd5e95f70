#pragma once
// Adds the platform's frame systems (physics, tweens, audio, rendering...) to a world.
// The game loop and the test harness both go through here, so tests run the same frame.
namespace platform {

class World;

class Systems {
 public:
  // Windowed or headless as Application::IsHeadless() says when called; a window that
  // cannot open turns the application headless before the audio is installed, so it
  // stays silent too.
  static void Install(World& world);
  // Registers every platform component type and asset resolver by name (idempotent).
  static void RegisterComponents();
};

}  // namespace platform
