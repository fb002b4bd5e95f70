/*
 * Keeps the current Runtime's input state, written through the setters and read back through
 * static getters. Key and pointer edges are worked out at write time against the held state and
 * stay until BeginFrame clears them. BeginFrame therefore has to run before a frame's setters, or
 * it wipes the edges they just recorded.
 */
#include "platform/core/Input.h"

#include "platform/core/Runtime.h"

namespace platform {

namespace {
struct State {
  std::unordered_set<std::string> held, pressed;
  Vector2 pointer;
  bool pointerHeld = false, pointerPressed = false, pointerReleased = false;
  std::vector<PointerEvent> pointerEvents;
  std::vector<Touch> touches;
  uint64_t lastSequence = 0;
  int width = 1280, height = 720;
};
struct InputState {
  State s;
  // Outside the state that Reset clears: counts only ever grow.
  std::unordered_map<std::string, uint64_t> presses;
};
State& S() { return Runtime::Current().Get<InputState>().s; }
std::unordered_map<std::string, uint64_t>& Presses() { return Runtime::Current().Get<InputState>().presses; }
}  // namespace

bool Input::KeyHeld(const std::string& key) { return S().held.contains(key); }
bool Input::KeyPressed(const std::string& key) { return S().pressed.contains(key); }
uint64_t Input::KeyPresses(const std::string& key) {
  auto it = Presses().find(key);
  return it == Presses().end() ? 0 : it->second;
}
Vector2 Input::PointerPosition() { return S().pointer; }
bool Input::PointerHeld() { return S().pointerHeld; }
bool Input::PointerPressed() { return S().pointerPressed; }
bool Input::PointerReleased() { return S().pointerReleased; }
const std::vector<PointerEvent>& Input::PointerEvents() { return S().pointerEvents; }
const std::vector<Touch>& Input::Touches() { return S().touches; }

void Input::BeginFrame() {
  S().pressed.clear();
  S().pointerPressed = S().pointerReleased = false;
  S().pointerEvents.clear();
}

void Input::SetKey(const std::string& key, bool down) {
  if (down) {
    // A repeated down for a held key inserts nothing, so it adds neither an edge nor a count.
    if (S().held.insert(key).second) {
      S().pressed.insert(key);
      ++Presses()[key];
    }
  } else {
    S().held.erase(key);
  }
}

void Input::SetPointer(Vector2 position, bool held) {
  S().pointer = position;
  // Edges compare with the old held state, so that is overwritten last. A press and release within
  // one frame leave both flags set and two events queued.
  if (held && !S().pointerHeld) S().pointerPressed = true;
  if (!held && S().pointerHeld) S().pointerReleased = true;
  if (held != S().pointerHeld) S().pointerEvents.push_back({++S().lastSequence, position, held});
  S().pointerHeld = held;
}

void Input::SetTouches(std::vector<Touch> touches) { S().touches = std::move(touches); }

void Input::Reset() {
  int w = S().width, h = S().height;
  // Carried over because a sequence starting again would make readers skip new events as already
  // taken.
  uint64_t sequence = S().lastSequence;
  S() = State{};
  S().width = w;
  S().height = h;
  S().lastSequence = sequence;
}

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
void Screen::SetSize(int width, int height) {
  // Sizes below 1 become 1, so SetSize(0, 720) gives 1x720.
  S().width = width > 0 ? width : 1;
  S().height = height > 0 ? height : 1;
}

}  // namespace platform
