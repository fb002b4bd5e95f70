#pragma once
// The player's settings: sound on or off and the grass quality (Low, Medium, High, for
// slower machines, or Auto, which follows the frame time), kept in the preference store
// and applied when the HUD is created, so every level starts with them. The panel opens from the HUD's gear button; it pauses
// nothing, the game goes on behind it.
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class SettingsPanel : public platform::Behaviour {
 public:
  // Preference keys: 1 sound on, 0 off (default 1); 0 Low, 1 Medium, 2 High, 3 Auto. A
  // quality never chosen leaves the machine's start-up choice as it is (Auto, unless the
  // machine asks for another).
  static constexpr std::string_view kSoundKey = "Settings_Sound";
  static constexpr std::string_view kGrassQualityKey = "Settings_GrassQuality";
  static constexpr int kAutoQuality = 3;

  platform::Ref<platform::SceneObject> panel;
  platform::Ref<platform::ui::Text> soundText;
  platform::Ref<platform::ui::Image> soundButton;
  // The Low, Medium, High and Auto buttons, in that order.
  std::vector<platform::Ref<platform::ui::Image>> qualityButtons;
  platform::Color selectedColor{0.25f, 0.72f, 0.3f, 1};
  platform::Color normalColor{1, 1, 1, 0.12f};
  platform::Color offColor{0.55f, 0.2f, 0.2f, 1};

  void OnShowSettings(bool show);
  void OnToggleSound();
  // 0 Low, 1 Medium, 2 High, 3 Auto; other values change nothing.
  void OnSetGrassQuality(int quality);

  // Applies what the preference store holds to the audio and render systems.
  static void ApplySaved(platform::World& world);
  static bool SoundOn();

  void Describe(platform::Fields& f) override;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void Refresh();
};
