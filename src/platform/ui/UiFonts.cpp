#include "platform/ui/UiFonts.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/scene/AssetReader.h"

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

// The font file's bytes, kept once read. The atlases only borrow them (ImGui would free
// them with its own allocator otherwise), so they live as long as the program. A failed
// read is tried again by the next atlas (a test may have pointed the assets elsewhere).
const std::string* FontBytes() {
  static std::optional<std::string> kept;
  if (!kept) {
    auto bytes = AssetReader::Read(UiFonts::kFontAsset);
    if (bytes) kept = std::move(bytes).Value();
  }
  return kept ? &*kept : nullptr;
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
  const std::string* bytes = FontBytes();
  if (!bytes || bytes->empty() || bytes->size() > static_cast<size_t>(INT32_MAX)) {
    Log::Error(std::string("ui: cannot read the font ") + kFontAsset + "; texts use the built-in font");
    return false;
  }
  // Latin-1 covers the game's texts; the larger sizes bake fewer pixels per glyph.
  static const ImWchar kRanges[] = {0x0020, 0x00FF, 0};
  for (size_t i = 0; i < kCount; ++i) {
    ImFontConfig cfg;
    cfg.OversampleH = kSizes[i] < 40 ? 2 : 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    cfg.FontDataOwnedByAtlas = false;
    ImFont* f = atlas->AddFontFromMemoryTTF(const_cast<char*>(bytes->data()), static_cast<int>(bytes->size()),
                                            kSizes[i], &cfg, kRanges);
    if (!f) {
      Log::Error(std::string("ui: not a usable font: ") + kFontAsset);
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
