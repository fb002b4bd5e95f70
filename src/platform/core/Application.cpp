/*
 * Keeps the application-wide settings and the quit flag in one AppState, which every static method
 * fetches anew from the current Runtime. Nothing here acts on the values: Quit, for one, only
 * raises a flag that stays up until ResetQuit.
 */
#include "platform/core/Application.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace platform {

namespace {
struct AppState {
  std::string identifier = "com.mowfield.game";
  std::string productName = "Mowfield";
  int targetFrameRate = 60;
  bool quit = false;
  // Headless until SetHeadless(false) is called.
  bool headless = true;
  std::vector<std::string> gameFlags;
};
AppState& State() { return Runtime::Current().Get<AppState>(); }
}  // namespace

const std::string& Application::Identifier() { return State().identifier; }
const std::string& Application::ProductName() { return State().productName; }
// Identifier and ProductName return references to these strings, so a reference kept from before
// this call shows the new text.
void Application::SetIdentity(std::string identifier, std::string productName) {
  State().identifier = std::move(identifier);
  State().productName = std::move(productName);
}
int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
void Application::Quit() { State().quit = true; }
bool Application::QuitRequested() { return State().quit; }
void Application::ResetQuit() { State().quit = false; }
bool Application::IsHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }
bool Application::HasGameFlag(std::string_view name) {
  const auto& flags = State().gameFlags;
  // Matches the whole string, case included, against the flags as they were passed in.
  return std::find(flags.begin(), flags.end(), name) != flags.end();
}
void Application::SetGameFlags(std::vector<std::string> flags) { State().gameFlags = std::move(flags); }

}  // namespace platform
