#include "ui/UIManager.h"

void UIManager::OnBtnUpgrade(int) {}
void UIManager::SetActiveUpgrade(bool) {}
void UIManager::OnClickBtnClose() {}
void UIManager::OnBtnSound() {}
void UIManager::SetUpProgress() {}
void UIManager::ApplyLevelsToPlayer() {}
