#include "platform/app/Engine.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/app/SceneBoot.h"
#include "platform/app/Systems.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/DataDir.h"

namespace platform {

namespace {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  const char* v = std::getenv("SDL_VIDEODRIVER");
  return (x && *x) || (w && *w) || (v && std::string(v) == "offscreen");
}

// Quitting the way closing the window does: the quit notification, then every object
// goes with its handlers (which is when owners write their saves).
void Shutdown(World& world) {
  world.SendQuit();
  world.DestroyAll();
}

}  // namespace

int Engine::Run(const Options& requested) {
  Options options = requested;
  if (options.dataDir) DataDir::Override(*options.dataDir);
  if (options.seed) Random::Seed(*options.seed);
  if (!options.headless && !HasDisplay()) {
    options.headless = true;
    Log::Info("no display found: running headless");
  }
  Application::SetHeadless(options.headless);
  Log::OpenFile();
  Log::Info("Mowfield starting; data directory " + DataDir::Path().string());

  Time::Reset();
  Systems::RegisterComponents();
  World world;
  world.MakeCurrent();
  Systems::Install(world, options);
  if (!SceneBoot::Start(world, options.scene)) {
    Log::CloseFile();
    return 1;
  }

  // Headless runs use a fixed frame time so that a seeded run is exactly repeatable.
  // Until the window exists, windowed runs are headless too.
  float seconds = options.seconds.value_or(options.autopilot ? 60.0f : 3.0f);
  auto wallStart = std::chrono::steady_clock::now();
  uint64_t frames = 0;
  int physicsSteps = 0;
  double simulated = 0;
  while (simulated + 1e-9 < seconds && !Application::QuitRequested()) {
    world.Step(options.frameTime);
    simulated += options.frameTime;
    physicsSteps += world.LastPhysicsSteps();
    ++frames;
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  size_t objects = world.ObjectCount();
  Shutdown(world);
  Log::Info("ran " + std::to_string(frames) + " frames (" + std::to_string(simulated) + " s simulated, " +
            std::to_string(physicsSteps) + " physics steps, " + std::to_string(objects) + " objects) in " +
            std::to_string(wall) + " s; exit 0");
  Log::CloseFile();
  return 0;
}

}  // namespace platform
