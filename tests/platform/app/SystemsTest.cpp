#include "platform/app/Systems.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace platform {
namespace {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A windowed run whose window fails to open falls back to headless as a whole: the audio,
// installed after the window, must not open a device from what the run first asked for.
TEST(Systems, AWindowThatCannotOpenLeavesTheAudioSilentToo) {
  ScopedEnv driver("SDL_VIDEODRIVER", "no-such-video-driver");  // SDL cannot start video
  Runtime runtime;
  Log::SetEcho(false);
  LogCapture log;
  Systems::RegisterComponents();
  Application::SetHeadless(false);
  {
    World world;
    world.MakeCurrent();
    Systems::Install(world);
    EXPECT_FALSE(world.System<RenderSystem>()->HasWindow());
    EXPECT_TRUE(Application::IsHeadless());
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&AudioSystem::Of(world)->Backend()), nullptr);
    EXPECT_TRUE(log.Contains("no window"));
  }
}

}  // namespace
}  // namespace platform
