/*
 * Shows panels by their index in `_panels`, remembers the current and previous index, and plays
 * clicks through one audio source.
 */
#include "ui/UIPanelsController.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

using namespace platform;

void UIPanelsController::Panel::Describe(Fields& f) {
  f.Field("panelName", panelName);
  f.Field("panel", panel);
}

void UIPanelsController::Describe(Fields& f) {
  f.Field("PauseMenuKey", PauseMenuKey);
  f.Field("_panels", _panels);
  f.Field("_audioSource", _audioSource);
  f.Field("_click", _click);
  f.Field("currentWindow", currentWindow);
  f.Field("lastWindow", lastWindow);
  f.Field("isMenuActive", isMenuActive);
}

void UIPanelsController::ChangeWindow(int id) {
  // Saved before the overwrite: going from 0 to 2 leaves lastWindow at 0, and choosing 2 again
  // makes both 2.
  lastWindow = currentWindow;
  currentWindow = id;
  // -1 equals no list index, so only `id` can match.
  ChangeWindow(id, -1);
}

void UIPanelsController::ChangeWindow(int id, int id2) {
  for (size_t i = 0; i < _panels.size(); ++i) {
    // An empty slot is skipped but keeps its index, so the ids of later panels do not shift.
    if (!_panels[i].panel) continue;
    int index = static_cast<int>(i);
    _panels[i].panel->SetActive(index == id || index == id2);
  }
}

void UIPanelsController::ClickSound() {
  if (_click) PlayAudioClip(_click, 1);
}

void UIPanelsController::PlayAudioClip(const AssetRef<AudioClip>& clip, float volume) {
  if (!_audioSource) {
    Log::Error("No AudioSource!");
    return;
  }
  _audioSource->SetClip(clip);
  _audioSource->SetVolume(volume);
  _audioSource->Play();
}

void UIPanelsController::QuitApp() { Application::Quit(); }
