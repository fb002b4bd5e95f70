/*
 * Shows or hides the upgrade panel, whose active state Autopilot reads to tell whether the menu is
 * open.
 */
#include "ui/UIManager.h"

#include "platform/core/SceneObject.h"

void UIManager::OnBtnUpgrade(int) {}
void UIManager::SetActiveUpgrade(bool value) {
  if (upgradePanel) upgradePanel->SetActive(value);
}
void UIManager::OnClickBtnClose() {}
void UIManager::OnBtnSound() {}
void UIManager::SetUpProgress() {}
void UIManager::ApplyLevelsToPlayer() {}
