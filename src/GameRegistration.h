#pragma once
// Registers the component and tuning types of every game folder, so scene files and
// templates that name them load. The game's entry point, the game test fixture and the
// benchmarks call it; each folder's own Register() lists that folder's types.
class GameRegistration {
 public:
  static void RegisterAll();
};
