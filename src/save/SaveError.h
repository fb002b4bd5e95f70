#pragma once
// Why a save stream, record or file could not be read: what is wrong and, for streams,
// the byte offset where it was found.
#include <cstddef>
#include <optional>
#include <string>

struct SaveError {
  std::string message;
  std::optional<size_t> offset;  // byte offset in the stream, when the error is about one

  // The message with its offset, e.g. "unexpected end of stream (at byte 42)".
  std::string Text() const {
    return offset ? message + " (at byte " + std::to_string(*offset) + ")" : message;
  }
};
