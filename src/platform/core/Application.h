#pragma once
// The application as the game sees it: identity, target frame rate, quitting.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Application {
 public:
  static const std::string& Identifier();
  static const std::string& ProductName();
  static void SetIdentity(std::string identifier, std::string productName);
  // Frames per second the window loop aims for; 0 or less means as fast as vsync allows.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  // Asks the loop to end after this frame: quit notification, then every object is
  // destroyed with its handlers, then the process exits with status 0.
  static void Quit();
  static bool QuitRequested();
  static void ResetQuit();
  static bool IsHeadless();
  static void SetHeadless(bool headless);
  // Whether the command line gave one of the game's own flags ("--name"); the platform
  // only carries them, the game gives them their meaning.
  static bool HasGameFlag(std::string_view name);
  static void SetGameFlags(std::vector<std::string> flags);
};

}  // namespace platform
