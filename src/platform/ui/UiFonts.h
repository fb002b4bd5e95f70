#pragma once
// The UI's letters: DejaVu Sans Bold (an asset, read through the asset reader) baked at
// a few sizes into the ImGui font atlas; a text picks the smallest baked size at least as
// large as it is drawn and scales down.
//
// The atlas must hold the fonts before its texture is made. The UI system calls
// EnsureLoaded() at the start of every frame, outside the ImGui frame: the first time it
// sees an atlas without them, it adds them, rebuilds the atlas and, when the OpenGL back
// end has already made the font texture, makes it again. A renderer that wants to spare
// that rebuild calls AddTo() on its atlas before building it.
struct ImFont;
struct ImFontAtlas;

namespace platform::ui {

class UiFonts {
 public:
  static constexpr const char* kFontAsset = "fonts/DejaVuSans-Bold.ttf";
  static constexpr float kSizes[] = {18, 28, 44, 72};

  // Adds the UI fonts to `atlas` once (later calls do nothing). Call outside an ImGui
  // frame. Returns false when the font asset cannot be read (logged; texts then use ImGui's font).
  static bool AddTo(ImFontAtlas* atlas);
  // For the current ImGui context (if any), outside its frame.
  static void EnsureLoaded();
  // The font for text drawn `pixelSize` high; ImGui's own font when the UI fonts are not
  // loaded; null without an ImGui context.
  static ImFont* Pick(float pixelSize);
};

}  // namespace platform::ui
