#pragma once
// The library name that save streams record for the game's own classes. Readers ignore
// it; the writer puts it into every stream and into the type names of generic lists.
#include <string>
#include <string_view>

struct SaveLibrary {
  static constexpr std::string_view kName = "Mowfield";

  // The full name a stream carries: "NAME, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
  static std::string FullName(std::string_view name = kName) {
    return std::string(name) + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  }
};
