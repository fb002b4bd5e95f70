/*
 * Routes each change through the preference store: a handler writes the key, ApplySaved reads it
 * back into the audio and render systems, and Refresh repaints the panel. Creation applies the
 * stored values before OnStart paints them. Sound is painted from the store but quality from the
 * render system, so the highlight shows what is running even when no quality was ever saved.
 */
#include "ui/SettingsPanel.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/Preferences.h"

using namespace platform;

void SettingsPanel::Describe(Fields& f) {
  f.Field("panel", panel);
  f.Field("soundText", soundText);
  f.Field("soundButton", soundButton);
  f.Field("qualityButtons", qualityButtons);
  f.Field("selectedColor", selectedColor);
  f.Field("normalColor", normalColor);
  f.Field("offColor", offColor);
}

// A missing key counts as on.
bool SettingsPanel::SoundOn() { return Preferences::GetInt(kSoundKey, 1) != 0; }

void SettingsPanel::ApplySaved(World& world) {
  if (auto* audio = AudioSystem::Of(world)) audio->SetMuted(!SoundOn());
  if (auto* render = world.System<RenderSystem>(); render && Preferences::HasKey(kGrassQualityKey)) {
    const int q = Preferences::GetInt(kGrassQualityKey, 1);
    // Auto is tested apart because 3 must not be cast to a quality; a stored 7 matches neither
    // test and changes nothing.
    if (q >= 0 && q <= 2) render->SetQuality(static_cast<GrassQuality>(q));
    if (q == kAutoQuality) render->SetAutoQuality(true);
  }
}

void SettingsPanel::OnCreate() { ApplySaved(GetWorld()); }

void SettingsPanel::OnStart() { Refresh(); }

void SettingsPanel::OnShowSettings(bool show) {
  if (panel) panel->SetActive(show);
  Refresh();
}

void SettingsPanel::OnToggleSound() {
  Preferences::SetInt(kSoundKey, SoundOn() ? 0 : 1);
  ApplySaved(GetWorld());
  Refresh();
}

void SettingsPanel::OnSetGrassQuality(int quality) {
  if (quality < 0 || quality > kAutoQuality) return;
  Preferences::SetInt(kGrassQualityKey, quality);
  ApplySaved(GetWorld());
  Refresh();
}

void SettingsPanel::Refresh() {
  const bool on = SoundOn();
  if (soundText) soundText->SetText(on ? "ON" : "OFF");
  if (soundButton) soundButton->color = on ? selectedColor : offColor;
  // Medium is highlighted when there is no render system to ask.
  int current = 1;
  if (auto* render = GetWorld().System<RenderSystem>())
    current = render->IsAutoQuality() ? kAutoQuality : static_cast<int>(render->Quality());
  // The button's index is compared with the quality number itself, so an empty entry must keep its
  // place in the list.
  for (size_t i = 0; i < qualityButtons.size(); ++i)
    if (auto* b = qualityButtons[i].Get()) b->color = static_cast<int>(i) == current ? selectedColor : normalColor;
}
