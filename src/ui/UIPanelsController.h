#pragma once
// Switches between full-screen panels (one shown at a time), plays a click and quits the
// application; its operations are bound to buttons of the scene.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"

class UIPanelsController : public platform::Behaviour {
 public:
  struct Panel {
    std::string panelName;
    platform::Ref<platform::SceneObject> panel;
    void Describe(platform::Fields& f);
  };

  // A key name for a pause menu; nothing reads it.
  std::string PauseMenuKey = "escape";
  std::vector<Panel> _panels;
  platform::Ref<platform::AudioSource> _audioSource;
  platform::AssetRef<platform::AudioClip> _click;
  int currentWindow = 0;
  int lastWindow = 0;
  bool isMenuActive = true;

  // Shows panel `id` alone and remembers the one before; an index that matches no panel
  // hides them all (and is still remembered).
  void ChangeWindow(int id);
  // Plays the click on the controller's source, when a click is set.
  void ClickSound();
  void QuitApp();

  void Describe(platform::Fields& f) override;

 private:
  void ChangeWindow(int id, int id2);
  void PlayAudioClip(const platform::AssetRef<platform::AudioClip>& clip, float volume);
};
