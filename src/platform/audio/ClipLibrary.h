#pragma once
// The clips by name: each synthesized on first request and kept for the Runtime, so every
// source playing "horn" shares one clip (and one uploaded device buffer).
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

class ClipLibrary {
 public:
  // Null with `error` set ("unknown clip 'x'") for a name no recipe has.
  static std::shared_ptr<AudioClip> Get(const std::string& name);
  // Makes the "clip" asset kind resolve through Get().
  static void RegisterResolver();
};

}  // namespace platform
