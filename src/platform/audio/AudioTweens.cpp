/*
 * Moves a source's pitch or volume to a target over a duration. The getter and setter callbacks
 * capture the source by reference, so they are valid only while it lives.
 */
#include "platform/audio/AudioTweens.h"

#include "platform/audio/AudioSource.h"

namespace platform {

TweenHandle AudioTweens::Pitch(AudioSource& source, float to, float duration) {
  return Tween::To(
      source, [&source] { return source.Pitch(); }, [&source](float p) { source.SetPitch(p); }, to, duration);
}

TweenHandle AudioTweens::Volume(AudioSource& source, float to, float duration) {
  return Tween::To(
      source, [&source] { return source.Volume(); }, [&source](float v) { source.SetVolume(v); }, to, duration);
}

}  // namespace platform
