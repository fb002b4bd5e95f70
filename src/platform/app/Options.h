#pragma once
// What the command line asked the game to do.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct Options {
  bool headless = false;
  bool autopilot = false;
  std::optional<float> seconds;   // run this long, then quit as if the window closed
  float frameTime = 1.0f / 60.0f; // fixed frame time of headless runs
  std::optional<uint64_t> seed;
  std::optional<std::string> dataDir;
  std::optional<std::string> scene;  // a build index or a scene file
  std::optional<std::string> screenshot;
  int frames = 0;                    // frames to render before the screenshot
  int windowWidth = 1280;            // size the window opens at (--window WxH)
  int windowHeight = 720;
};

}  // namespace platform
