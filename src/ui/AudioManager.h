#pragma once
// Plays four fixed sounds on request, each as a one-shot over whatever the manager's
// source already plays. Bound from scene objects; the game does not call it.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"

class AudioManager : public platform::Behaviour {
 public:
  platform::AssetRef<platform::AudioClip> _puckCollision;
  platform::AssetRef<platform::AudioClip> _goal;
  platform::AssetRef<platform::AudioClip> _lostGame;
  platform::AssetRef<platform::AudioClip> _wonGame;
  // The manager's own source, taken at creation.
  platform::Ref<platform::AudioSource> _audioSource;

  void PlayPuckCollision();
  void PlayGoal();
  void PlayLostGame();
  void PlayWonGame();

  void Describe(platform::Fields& f) override;

 protected:
  void OnCreate() override;

 private:
  void PlayOnce(const platform::AssetRef<platform::AudioClip>& clip);
};
