/*
 * Splits a name at its slashes and returns the first problem found in a part.
 */
#include "platform/scene/AssetName.h"

#include <cctype>

namespace platform {

std::string AssetName::Check(const std::string& name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > 200) return "the name is too long";
  size_t start = 0;
  // The <= matters for a trailing slash: in "a/" start reaches 2, equal to the size, and the empty
  // last part is refused. For "a" it reaches 2, past size 1, and the loop ends.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return "'" + name + "' is not a plain relative name";
    for (unsigned char c : part)
      if (!std::isalnum(c) && c != '_' && c != '-' && c != '.' && c != ' ')
        return "'" + name + "' contains a character not allowed in asset names";
    start = end + 1;
  }
  return {};
}

}  // namespace platform
