#pragma once
// Registers every game behaviour type by the name scene files use for it.
class GameComponents {
 public:
  static void Register();
};
