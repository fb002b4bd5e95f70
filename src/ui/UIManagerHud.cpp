#include "ui/UIManager.h"

void UIManager::UpdateBoost(float) {}
void UIManager::ShowBoost() {}
void UIManager::StartResetBoost() {}
void UIManager::SetUpLevelProgress(int) {}
void UIManager::UpdateLevelProgress(int) {}
platform::Vector3 UIManager::GetPosCollection() const { return {}; }
void UIManager::ShowNewCollectionEffect(bool) {}
void UIManager::OnShowCollection(bool) {}
void UIManager::FaderStart(int, float) {}
