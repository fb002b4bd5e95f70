/*
 * Holds the two shared events and raises each on request.
 */
#include "ui/EventHandler.h"

platform::GameEvent EventHandler::onGameWin;
platform::GameEvent EventHandler::onGameLose;

void EventHandler::OnGameWinEvent() { onGameWin.Raise(); }
void EventHandler::OnGameLoseEvent() { onGameLose.Raise(); }
