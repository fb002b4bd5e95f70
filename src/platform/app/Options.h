#pragma once
// What the command line asked the game to do.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Options {
  bool headless = false;
  std::optional<float> seconds;   // run this long, then quit as if the window closed
  float headlessSeconds = 3;      // how long a headless run lasts without `seconds`
  float frameTime = 1.0f / 60.0f; // fixed frame time of headless runs
  std::optional<uint64_t> seed;
  std::optional<std::string> dataDir;
  std::optional<std::string> scene;  // a build index or a scene file
  std::optional<std::string> screenshot;
  int frames = 0;                    // frames to render before the screenshot
  int windowWidth = 1280;            // size the window opens at (--window WxH)
  int windowHeight = 720;
  std::vector<std::string> gameFlags;  // the game's own flags that were given ("--name")
};

}  // namespace platform
