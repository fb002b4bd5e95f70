#include "vehicle/Character.h"

using namespace platform;

void Character::LevelUp() { levelCharacter += 1; }
void Character::LevelUpMower(int) {}
void Character::LevelUpEndgine(int) {}
void Character::LevelCountBlades(int, Color, bool) {}
void Character::LevelStrBlades(int, Color, bool) {}
void Character::LevelSpeedInc(int level) { levelIncSpeed = level; }
void Character::LevelSizeMower(int level) { levelIncMower = level; }
void Character::StartBladeSpinEffect() {}
void Character::ShowLevelModel(const std::vector<Ref<SceneObject>>&, int) {}
