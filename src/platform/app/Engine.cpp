#include "platform/app/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/app/FrameClock.h"
#include "platform/app/QuitSignals.h"
#include "platform/app/SceneBoot.h"
#include "platform/app/Systems.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/DataDirLock.h"
#include "platform/web/WebPage.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// What one run keeps, made in this order and destroyed in the reverse: the Runtime first
// made and last gone. On the desktop it lives through Run; in a page on the heap, because
// the page calls every frame after main has returned.
struct Session {
  Runtime runtime;
  Options options;
  std::optional<DataDirLock> lock;
  std::unique_ptr<World> world;
};

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // a page always has its canvas; DISPLAY and the like mean nothing there
#else
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  const char* v = std::getenv("SDL_VIDEODRIVER");
  return (x && *x) || (w && *w) || (v && std::string(v) == "offscreen");
#endif
}

// Quitting the way closing the window does: the quit notification, then every object
// goes with its handlers (which is when owners write their saves).
void Shutdown(World& world) {
  world.SendQuit();
  world.DestroyAll();
}

// A quit signal counts as a quit request, checked once per frame.
bool QuitRequested() {
  if (const int sig = QuitSignals::Received(); sig != 0 && !Application::QuitRequested()) {
    Log::Info("signal " + std::to_string(sig) + " received: quitting (a second one ends at once)");
    Application::Quit();
  }
  return Application::QuitRequested();
}

// Headless runs use a fixed frame time so that a seeded run is exactly repeatable.
int RunHeadless(World& world, const Options& options) {
  float seconds = options.seconds.value_or(options.headlessSeconds);
  auto wallStart = Clock::now();
  uint64_t frames = 0;
  int physicsSteps = 0;
  double simulated = 0;
  while (simulated + 1e-9 < seconds && !QuitRequested()) {
    world.Step(options.frameTime);
    simulated += options.frameTime;
    physicsSteps += world.LastPhysicsSteps();
    ++frames;
  }
  double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
  size_t objects = world.ObjectCount();
  Shutdown(world);
  Log::Info("ran " + std::to_string(frames) + " frames (" + std::to_string(simulated) + " s simulated, " +
            std::to_string(physicsSteps) + " physics steps, " + std::to_string(objects) + " objects) in " +
            std::to_string(wall) + " s; exit 0");
  return 0;
}

// The window loop: real frame times (FrameClock), vsync plus the application's target
// frame rate, no frames while minimised, in the background or out of focus. A screenshot
// run steps a fixed frame time without waiting and never suspends, so its picture does
// not depend on the machine's speed or on the display's window manager.
int RunWindowed(World& world, RenderSystem& render, const Options& options) {
  const bool shooting = options.screenshot.has_value();
  if (shooting) {
    render.SetVsync(false);
    render.SetPauseWhenInactive(false);
    render.HoldAutoQuality(true);
  }
  auto wallStart = Clock::now();
  FrameClock clock(0.0);
  uint64_t frames = 0;
  double simulated = 0;
  double frameMsSum = 0;
  while (!QuitRequested()) {
    if (render.WaitWhileSuspended(100)) {
      clock.Hold();
      continue;
    }
    auto start = Clock::now();
    const float tick = clock.Tick(std::chrono::duration<double>(start - wallStart).count());
    float dt = shooting ? options.frameTime : tick;
    if (shooting && frames + 1 == static_cast<uint64_t>(options.frames)) render.RequestScreenshot(*options.screenshot);
    world.Step(dt);
    ++frames;
    simulated += dt;
    frameMsSum += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (options.frames > 0 && frames >= static_cast<uint64_t>(options.frames)) break;
    if (options.seconds && simulated + 1e-9 >= *options.seconds) break;
    int fps = Application::TargetFrameRate();
    if (fps > 0 && !shooting) std::this_thread::sleep_until(start + std::chrono::duration<double>(1.0 / fps));
  }
  double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
  const RenderStats& s = render.Stats();
  int exitCode = 0;
  if (shooting && render.ScreenshotResult() != std::optional<bool>(true)) {
    Log::Error("no screenshot was written");
    exitCode = 1;
  }
  Log::Info("window " + std::to_string(s.width) + "x" + std::to_string(s.height) + ": " +
            std::to_string(s.counts.drawCalls) + " draw calls, " + std::to_string(s.counts.grassInstances) +
            " grass blades, " + std::to_string(s.counts.triangles) + " triangles, " +
            std::to_string(frames ? frameMsSum / frames : 0.0) + " ms per frame");
  size_t objects = world.ObjectCount();
  Shutdown(world);
  Log::Info("ran " + std::to_string(frames) + " frames (" + std::to_string(simulated) + " s simulated, " +
            std::to_string(objects) + " objects) in " + std::to_string(wall) + " s; exit " + std::to_string(exitCode));
  return exitCode;
}

#ifdef __EMSCRIPTEN__
// The page's loop: the browser calls one frame per animation frame (its vsync, none while
// the page is hidden), so nothing here waits or sleeps. A quit, or the frames or seconds
// asked for, cancel the loop; then the run shuts down as the window loop's does and the
// data directory goes to IndexedDB. A hidden page pauses at once, inside its event.
int RunInPage(std::unique_ptr<Session> owned, RenderSystem& render) {
  struct Loop {
    Clock::time_point wallStart = Clock::now();
    FrameClock clock{0.0};
    uint64_t frames = 0;
    double simulated = 0;
  };
  Session* session = owned.release();
  auto loop = std::make_shared<Loop>();
  RenderSystem* shown = &render;
  web::OnPageHidden([shown](bool hidden) { shown->SetPageHidden(hidden); });
  web::RunFrames(
      [session, loop, shown] {
        if (QuitRequested()) return false;
        if (shown->WaitWhileSuspended(0)) {
          loop->clock.Hold();
          return true;
        }
        const float dt = loop->clock.Tick(std::chrono::duration<double>(Clock::now() - loop->wallStart).count());
        session->world->Step(dt);
        ++loop->frames;
        loop->simulated += dt;
        const Options& o = session->options;
        if (o.frames > 0 && loop->frames >= static_cast<uint64_t>(o.frames)) return false;
        return !(o.seconds && loop->simulated + 1e-9 >= *o.seconds);
      },
      [session, loop] {
        web::OnPageHidden({});
        const double wall = std::chrono::duration<double>(Clock::now() - loop->wallStart).count();
        const size_t objects = session->world->ObjectCount();
        Shutdown(*session->world);
        Log::Info("ran " + std::to_string(loop->frames) + " frames (" + std::to_string(loop->simulated) +
                  " s simulated, " + std::to_string(objects) + " objects) in " + std::to_string(wall) +
                  " s; exit 0");
        Log::CloseFile();
        delete session;
        web::PersistDataDir();
      });
  return 0;
}
#endif

}  // namespace

int Engine::Run(const Options& requested, const std::function<void()>& registerGame) {
  // Everything the platform keeps for this run lives here and goes with it.
  auto session = std::make_unique<Session>();
  Options& options = session->options;
  options = requested;
  if (options.dataDir) DataDir::Override(*options.dataDir);
  if (options.seed) Random::Seed(*options.seed);
  if (!options.headless && !HasDisplay()) {
    options.headless = true;
    Log::Info("no display found: running headless");
  }
  Application::SetHeadless(options.headless);
  Application::SetGameFlags(options.gameFlags);
  // Before the log file, which lives in the directory too: a second instance must not
  // touch anything there.
  Result<DataDirLock> lock = DataDirLock::Acquire(DataDir::Path());
  if (!lock) {
    Log::Error(lock.Error() + "; not starting");
    return 1;
  }
  session->lock.emplace(std::move(lock.Value()));
  // Without a usable log file the game still runs: the lines go to stderr alone.
  if (Result<void> logFile = Log::OpenFile(DataDir::Path() / "log.txt"); !logFile)
    Log::Error(logFile.Error() + "; running without a log file");
  Log::Info("Mowfield starting; data directory " + DataDir::Path().string());
  if (const int removed = AtomicFile::RemoveLeftovers(DataDir::Path()); removed > 0)
    Log::Info("removed " + std::to_string(removed) + " temporary file(s) left by an earlier run");
  QuitSignals::Install();

  Time::Reset();
  // The window opens at the screen's size; headless runs lay the interface out for it too.
  Screen::SetSize(options.windowWidth, options.windowHeight);
  Systems::RegisterComponents();
  if (registerGame) registerGame();
  session->world = std::make_unique<World>();
  World& world = *session->world;
  world.MakeCurrent();
  Systems::Install(world);
  // A quit signal during a long scene load stops it between objects rather than after it.
  if (auto* loader = world.System<SceneLoader>())
    loader->SetStopCheck([] { return QuitSignals::Received() != 0 || Application::QuitRequested(); });
  // The render system falls back to headless when no window opens.
  auto* render = world.System<RenderSystem>();
  bool windowed = render && render->HasWindow();
  if (options.screenshot && !windowed) {
    Log::Error("--screenshot needs a window (run under a display, e.g. xvfb-run)");
    Log::CloseFile();
    return 1;
  }
  if (!SceneBoot::Start(world, options.scene)) {
    Log::CloseFile();
    return 1;
  }
#ifdef __EMSCRIPTEN__
  if (windowed) return RunInPage(std::move(session), *render);
#endif
  int status = windowed ? RunWindowed(world, *render, options) : RunHeadless(world, options);
  Log::CloseFile();
  return status;
}

}  // namespace platform
