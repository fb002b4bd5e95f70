#pragma once
// The platform's state for one run of the game: what would otherwise be process-wide
// statics (the handle table, the current world, the clock, input, caches, registries...).
// Each module keeps its state in a struct of its own, private to its .cpp, and asks the
// current Runtime for it with `Runtime::Current().Get<State>()`: the Runtime makes it on
// first use and destroys it with itself, newest first, so destroying the Runtime is the
// reset. The Runtime knows none of these types, which keeps platform/core free of the
// layers above it.
//
// Runtimes nest: the newest live one is current, and the one before it is current again
// once it is destroyed. Code that runs with none made (a tool, a benchmark, a test that
// builds a world by hand) uses the process's own, which lives until the process ends.
// Objects, worlds and caches made under one Runtime must be gone before it is.
//
// A state struct with a `void ReleaseGraphics()` member is called by ReleaseGraphics():
// that is where a cache of GPU-backed resources lets them go when the GL context is lost.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The newest live Runtime, else the process's own.
  static Runtime& Current() { return current_ ? *current_ : Process(); }

  // This Runtime's T, default-constructed on first use. The reference stays valid until
  // the Runtime is destroyed.
  template <class T>
  T& Get() {
    // The handle table and the clock are asked for on every Ref and every frame: the
    // last answer per type is remembered, under the asking Runtime's serial (a serial is
    // never reused, and a Runtime takes a new one before each state it ends).
    struct Last {
      uint64_t serial = 0;
      T* state = nullptr;
    };
    static constinit Last last;
    if (last.serial == serial_) return *last.state;
    last = {serial_, &Find<T>()};
    return *last.state;
  }

  // Every state that holds GPU resources drops them (the context that made them is gone
  // or going); they are made again on next use. Newest state first.
  void ReleaseGraphics();

 private:
  struct Slot {
    void* state = nullptr;
    void (*destroy)(void*) = nullptr;
    void (*releaseGraphics)(void*) = nullptr;
  };

  static Runtime& Process();
  static uint64_t NewSerial();
  static size_t NewSlotIndex();
  template <class T>
  T& Find() {
    const size_t index = SlotIndex<T>();
    if (index < slots_.size() && slots_[index].state) return *static_cast<T*>(slots_[index].state);
    return Make<T>(index);
  }
  template <class T>
  static size_t SlotIndex() {
    static const size_t index = NewSlotIndex();
    return index;
  }

  template <class T>
  T& Make(size_t index) {
    // Constructed before it is filed: a constructor may ask for other states.
    T* state = new T();
    Slot slot{state, [](void* p) { delete static_cast<T*>(p); }, nullptr};
    if constexpr (requires(T& t) { t.ReleaseGraphics(); })
      slot.releaseGraphics = [](void* p) { static_cast<T*>(p)->ReleaseGraphics(); };
    File(index, slot);
    return *state;
  }
  void File(size_t index, Slot slot);

  static inline Runtime* current_ = nullptr;

  std::vector<Slot> slots_;    // by slot index
  std::vector<size_t> order_;  // slot indices in the order their states were made
  Runtime* previous_;
  uint64_t serial_;
};

}  // namespace platform
