#pragma once
// The page the web build runs in. The page owns the frame loop and the data directory's
// storage: the directory lives in memory, loaded from IndexedDB before main runs (pre.js)
// and written back after every durable write and at every pause; one tab per directory
// holds the page's Web Lock for it (taken by pre.js too, before main). Everything here
// exists only in the web build (__EMSCRIPTEN__).
#ifdef __EMSCRIPTEN__
#include <functional>
#include <string>

namespace platform::web {

// Calls `frame` once per animation frame of the page until it returns false, then
// `finish` once. Returns at once: from here on the page drives the game.
void RunFrames(std::function<bool()> frame, std::function<void()> finish);

// Starts writing the data directory to IndexedDB. Writes that come while one is under
// way are folded into one more after it, so that the last state always gets there.
void PersistDataDir();

// How the page's lock of the data directory went: held by this tab, held by another
// tab, or the browser has no Web Locks (an insecure address, an old browser).
enum class LockState { Held, Elsewhere, Unavailable };
LockState DataDirLockState();
// Tells the page that the game is open in another tab (pre.js shows it).
void ShowOpenElsewhere();

// navigator.onLine: whether the browser believes it has a network.
bool Online();

// The canvas's size in CSS pixels and the screen's device pixel ratio.
void CanvasCssSize(double& width, double& height);
double DevicePixelRatio();

// `handler(true)` when the page is hidden (visibilitychange, pagehide), `(false)` when it
// is shown again. Called inside the page's event, so that what it saves is saved before
// the browser may freeze or drop the page.
void OnPageHidden(std::function<void(bool hidden)> handler);

}  // namespace platform::web
#endif
