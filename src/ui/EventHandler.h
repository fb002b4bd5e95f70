#pragma once
// The game's win and lose events, for bindings on scene objects and animations; the game
// itself neither raises nor listens to them.
#include <functional>

#include "platform/core/GameEvent.h"

class EventHandler {
 public:
  using GameWin = std::function<void()>;
  using GameLose = std::function<void()>;

  static platform::GameEvent onGameWin;
  static platform::GameEvent onGameLose;

  // Calls every live subscriber in subscription order; with none, nothing happens.
  static void OnGameWinEvent();
  static void OnGameLoseEvent();
};
