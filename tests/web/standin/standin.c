// A stand-in for the game in the browser test's own checks: it uses the page the way the game
// does (the shell's loading bar, data package, canvas, blocked-tab call and first-frame call),
// keeps its state in the game's two save files on IndexedDB, draws a green field with a red
// vehicle that a touch drag moves, and counts what it cuts while it moves.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl;
static float vehicleX = 0.5f, vehicleY = 0.6f;  // in parts of the canvas
static float stickX, stickY;                       // -1..1, from the drag
static double touchStartX, touchStartY;
static int touching, cut, money, firstFrame = 1;

// The game's own files, as the stand-in's templates: the balance and the cut counter are
// patched in at their places in these two streams.
enum { kUiMoney = 0xfd, kZonesCut = 0x625 };

static int ReadInt(const char* path, long at, int fallback) {
  FILE* f = fopen(path, "rb");
  if (!f) return fallback;
  int v = fallback;
  if (fseek(f, at, SEEK_SET) != 0 || fread(&v, 4, 1, f) != 1) v = fallback;
  fclose(f);
  return v;
}

static void WritePatched(const char* from, const char* to, long at, int value) {
  FILE* in = fopen(from, "rb");
  if (!in) return;
  static unsigned char bytes[1 << 16];
  size_t n = fread(bytes, 1, sizeof bytes, in);
  fclose(in);
  memcpy(bytes + at, &value, 4);
  FILE* out = fopen(to, "wb");
  if (!out) return;
  fwrite(bytes, 1, n, out);
  fclose(out);
}

EM_JS(void, SyncOut, (), { FS.syncfs(false, function(err) { if (err) console.warn('sync: ' + err); else Module.print('Data synced'); }); });
EM_JS(void, CallFirstFrame, (), { if (Module.mowfieldFirstFrame) Module.mowfieldFirstFrame(); });

static void Save(void) {
  WritePatched("/samples/ui.dat", "/data/dataUI.dat", kUiMoney, money);
  WritePatched("/samples/zones.dat", "/data/Zone1Grass20.dat", kZonesCut, cut);
  printf("Game UI data saved!\n");
  SyncOut();
}

// The canvas's pixels from its CSS size and the pixel ratio, as the game's window does.
static void Fit(void) {
  double cssW, cssH;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  double ratio = emscripten_get_device_pixel_ratio();
  emscripten_set_canvas_element_size("#canvas", (int)(cssW * ratio), (int)(cssH * ratio));
}

static EM_BOOL OnResize(int type, const EmscriptenUiEvent* e, void* user) {
  (void)type; (void)e; (void)user;
  Fit();
  return EM_FALSE;
}

static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* user) {
  (void)type; (void)user;
  if (e->hidden) Save();
  return EM_FALSE;
}

static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  (void)user;
  if (e->numTouches < 1) return EM_FALSE;
  const EmscriptenTouchPoint* t = &e->touches[0];
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
    touching = 1;
    touchStartX = t->targetX;
    touchStartY = t->targetY;
  } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE && touching) {
    float dx = (float)(t->targetX - touchStartX) / 60.0f, dy = (float)(t->targetY - touchStartY) / 60.0f;
    stickX = dx > 1 ? 1 : dx < -1 ? -1 : dx;
    stickY = dy > 1 ? 1 : dy < -1 ? -1 : dy;
  } else {
    touching = 0;
    stickX = stickY = 0;
  }
  return EM_TRUE;
}

static void Frame(void) {
  int w, h;
  emscripten_get_canvas_element_size("#canvas", &w, &h);
  if (stickX != 0 || stickY != 0) {
    vehicleX += stickX * 0.004f;
    vehicleY += stickY * 0.004f;
    vehicleX = vehicleX < 0.05f ? 0.05f : vehicleX > 0.95f ? 0.95f : vehicleX;
    vehicleY = vehicleY < 0.05f ? 0.05f : vehicleY > 0.95f ? 0.95f : vehicleY;
    cut += 10;
    money = cut / 20;
  }
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.12f, 0.66f, 0.04f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  int size = w / 3;
  glScissor((int)(vehicleX * w) - size / 2, (int)((1 - vehicleY) * h) - size / 2, size, size);
  glClearColor(0.85f, 0.1f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The balance as a yellow bar at the top, so that a restored balance shows.
  glScissor(0, h - h / 30, (int)(w * (money % 200) / 200.0f), h / 30);
  glClearColor(0.95f, 0.8f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (firstFrame) {
    firstFrame = 0;
    CallFirstFrame();
  }
}

EMSCRIPTEN_KEEPALIVE void standin_start(void) {
  money = ReadInt("/data/dataUI.dat", kUiMoney, 0);
  cut = ReadInt("/data/Zone1Grass20.dat", kZonesCut, 0);
  printf(money ? "Game UI data loaded!\n" : "There is UI no save data!\n");
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.antialias = EM_TRUE;
  gl = emscripten_webgl_create_context("#canvas", &attrs);
  if (gl <= 0) {
    printf("no WebGL 2 context\n");
    return;
  }
  emscripten_webgl_make_context_current(gl);
  emscripten_set_touchstart_callback("#canvas", 0, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback("#canvas", 0, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback("#canvas", 0, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback("#canvas", 0, EM_FALSE, OnTouch);
  emscripten_set_visibilitychange_callback(0, EM_FALSE, OnVisibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, 0, EM_FALSE, OnResize);
  Fit();
  emscripten_set_main_loop(Frame, 0, 0);
}

int main(void) {
  EM_ASM({
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    FS.syncfs(true, function(err) {
      if (err) console.warn('load: ' + err);
      navigator.locks.request('mowfield:/data', {ifAvailable: true}, function(lock) {
        if (!lock) {
          Module.mowfieldShowBlocked('Mowfield is already open in another tab.');
          return;
        }
        Module.ccall('standin_start', null, [], []);
        return new Promise(function() {});
      });
    });
  });
  emscripten_exit_with_live_runtime();
  return 0;
}
