#include "platform/web/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <utility>

// The page's side of each call (JavaScript, run in the page).
// clang-format off
EM_JS(void, mowfield_persist, (), {
  if (Module.mowfieldPersist) Module.mowfieldPersist();
});
EM_JS(int, mowfield_lock_state, (), {
  return Module.mowfieldLock === 'held' ? 0 : Module.mowfieldLock === 'elsewhere' ? 1 : 2;
});
EM_JS(void, mowfield_show_open_elsewhere, (), {
  if (Module.mowfieldShowBlocked) Module.mowfieldShowBlocked();
});
EM_JS(void, mowfield_first_frame, (), {
  if (Module.mowfieldFirstFrame) Module.mowfieldFirstFrame();
});
EM_JS(int, mowfield_online, (), {
  return typeof navigator === 'undefined' || navigator.onLine !== false ? 1 : 0;
});
EM_JS(double, mowfield_pixel_ratio, (), {
  return typeof window !== 'undefined' && window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
});
EM_JS(void, mowfield_watch_pagehide, (), {
  if (typeof window === 'undefined') return;
  window.addEventListener('pagehide', function() { Module['_mowfield_page_hidden'](1); });
  window.addEventListener('pageshow', function(e) { if (e.persisted) Module['_mowfield_page_hidden'](0); });
});
// clang-format on

namespace platform::web {

namespace {

struct Frames {
  std::function<bool()> frame;
  std::function<void()> finish;
  bool drawn = false;
};

void RunOne(void* arg) {
  auto* frames = static_cast<Frames*>(arg);
  const bool more = frames->frame();
  if (!frames->drawn) {
    frames->drawn = true;
    mowfield_first_frame();  // the page takes its loading screen away
  }
  if (more) return;
  // The loop stops first, then the game shuts down: nothing runs a frame of a world
  // that is going away.
  emscripten_cancel_main_loop();
  std::unique_ptr<Frames> owned(frames);
  owned->finish();
}

std::function<void(bool)>& HiddenHandler() {
  static std::function<void(bool)> handler;  // the page has one game, for the page's life
  return handler;
}

}  // namespace

void RunFrames(std::function<bool()> frame, std::function<void()> finish) {
  auto* frames = new Frames{std::move(frame), std::move(finish)};
  // 0 frames a second: the browser's animation frames (vsync; none while hidden). The
  // call returns, and so does main: the runtime stays for the page.
  emscripten_set_main_loop_arg(RunOne, frames, 0, 0);
}


void PersistDataDir() { mowfield_persist(); }

LockState DataDirLockState() {
  switch (mowfield_lock_state()) {
    case 0: return LockState::Held;
    case 1: return LockState::Elsewhere;
    default: return LockState::Unavailable;
  }
}

void ShowOpenElsewhere() { mowfield_show_open_elsewhere(); }

bool Online() { return mowfield_online() != 0; }

void CanvasCssSize(double& width, double& height) {
  if (emscripten_get_element_css_size("#canvas", &width, &height) != EMSCRIPTEN_RESULT_SUCCESS) {
    width = 0;
    height = 0;
  }
}

double DevicePixelRatio() { return mowfield_pixel_ratio(); }

void OnPageHidden(std::function<void(bool hidden)> handler) {
  const bool first = !HiddenHandler();
  HiddenHandler() = std::move(handler);
  if (!first) return;
  emscripten_set_visibilitychange_callback(nullptr, false,
                                           [](int, const EmscriptenVisibilityChangeEvent* e, void*) -> EM_BOOL {
                                             if (HiddenHandler()) HiddenHandler()(e->hidden != 0);
                                             return false;
                                           });
  mowfield_watch_pagehide();
}

}  // namespace platform::web

extern "C" EMSCRIPTEN_KEEPALIVE void mowfield_page_hidden(int hidden) {
  auto& handler = platform::web::HiddenHandler();
  if (handler) handler(hidden != 0);
}
#endif
