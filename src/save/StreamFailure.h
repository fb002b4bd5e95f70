#pragma once
// A failure found at a place in a save stream: the message carries the byte offset, e.g.
// "unexpected end of stream (at byte 42)", so one line tells where to look.
#include <cstddef>
#include <string>

#include "platform/core/Result.h"

inline platform::Failure StreamFailure(const std::string& message, size_t offset) {
  return platform::Failure{message + " (at byte " + std::to_string(offset) + ")"};
}
