#pragma once
// Loads the first scene of a run: the one named on the command line, else build index 0.
// Returns false (after logging why) when that scene cannot be loaded.
#include <optional>
#include <string>

namespace platform {

class World;

class SceneBoot {
 public:
  static bool Start(World& world, const std::optional<std::string>& scene);
};

}  // namespace platform
