/*
 * Sends every sound through one helper, which uses the source found at creation and stays silent
 * without one.
 */
#include "ui/AudioManager.h"

#include "platform/core/SceneObject.h"

using namespace platform;

void AudioManager::Describe(Fields& f) {
  f.Field("_puckCollision", _puckCollision);
  f.Field("_goal", _goal);
  f.Field("_lostGame", _lostGame);
  f.Field("_wonGame", _wonGame);
}

// Looked up once, so a source added to the object later is not picked up.
void AudioManager::OnCreate() { _audioSource = Get<AudioSource>(); }

void AudioManager::PlayPuckCollision() { PlayOnce(_puckCollision); }
void AudioManager::PlayGoal() { PlayOnce(_goal); }
void AudioManager::PlayLostGame() { PlayOnce(_lostGame); }
void AudioManager::PlayWonGame() { PlayOnce(_wonGame); }

void AudioManager::PlayOnce(const AssetRef<AudioClip>& clip) {
  if (_audioSource) _audioSource->PlayOnce(clip);
}
