#include "platform/ui/UiFonts.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <filesystem>
#include <unordered_map>

#include "platform/core/Log.h"

namespace platform::ui {

namespace {

constexpr size_t kCount = std::size(UiFonts::kSizes);

struct Loaded {
  std::array<ImFont*, kCount> fonts{};
  bool ok = false;
};

// Per atlas: contexts may share one, and a context made later finds it loaded.
std::unordered_map<const ImFontAtlas*, Loaded>& Table() {
  static std::unordered_map<const ImFontAtlas*, Loaded> t;
  return t;
}

// An atlas freed and another made at its address must not inherit its entry.
Loaded* Lookup(ImFontAtlas* atlas) {
  auto it = Table().find(atlas);
  if (it == Table().end()) return nullptr;
  if (it->second.ok && !atlas->Fonts.contains(it->second.fonts[0])) {
    Table().erase(it);
    return nullptr;
  }
  return &it->second;
}

}  // namespace

bool UiFonts::AddTo(ImFontAtlas* atlas) {
  if (Loaded* l = Lookup(atlas)) return l->ok;
  auto it = Table().try_emplace(atlas).first;
  if (!std::filesystem::exists(kFontPath)) {
    Log::Error(std::string("ui: font not found: ") + kFontPath + "; texts use the built-in font");
    return false;
  }
  // Latin-1 covers the game's texts; the larger sizes bake fewer pixels per glyph.
  static const ImWchar kRanges[] = {0x0020, 0x00FF, 0};
  for (size_t i = 0; i < kCount; ++i) {
    ImFontConfig cfg;
    cfg.OversampleH = kSizes[i] < 40 ? 2 : 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    ImFont* f = atlas->AddFontFromFileTTF(kFontPath, kSizes[i], &cfg, kRanges);
    if (!f) {
      Log::Error(std::string("ui: could not read ") + kFontPath);
      return false;
    }
    it->second.fonts[i] = f;
  }
  it->second.ok = true;
  return true;
}

void UiFonts::EnsureLoaded() {
  ImGuiContext* ctx = ImGui::GetCurrentContext();
  if (!ctx || ctx->WithinFrameScope) return;
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  if (!atlas || atlas->Locked || Lookup(atlas)) return;
  bool hadTexture = atlas->TexID != nullptr;
  if (!AddTo(atlas)) return;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
  if (hadTexture && ImGui::GetIO().BackendRendererUserData) {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
}

ImFont* UiFonts::Pick(float pixelSize) {
  if (!ImGui::GetCurrentContext()) return nullptr;
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  Loaded* l = Lookup(atlas);
  if (!l || !l->ok) return ImGui::GetFont();
  for (size_t i = 0; i < kCount; ++i)
    if (kSizes[i] >= pixelSize) return l->fonts[i];
  return l->fonts[kCount - 1];
}

}  // namespace platform::ui
