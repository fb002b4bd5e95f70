#pragma once
// The class name of the standard generic list: "System.Collections.Generic.List`1[[E, ...]]",
// where E is the element type and what follows its comma names its library.
#include <string_view>

struct NrbfListName {
  // Whether `className` is a list of `elementType`, whatever library it names.
  static bool IsListOf(std::string_view className, std::string_view elementType) {
    constexpr std::string_view kPrefix = "System.Collections.Generic.List`1[[";
    if (className.substr(0, kPrefix.size()) != kPrefix || className.size() < kPrefix.size() + 2 ||
        className.substr(className.size() - 2) != "]]") {
      return false;
    }
    std::string_view inner = className.substr(kPrefix.size(), className.size() - kPrefix.size() - 2);
    const size_t comma = inner.find(',');
    if (comma != std::string_view::npos) inner = inner.substr(0, comma);
    return inner == elementType;
  }
};
