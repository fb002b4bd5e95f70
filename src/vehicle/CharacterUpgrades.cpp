/*
 * Turns upgrade levels into visible models, blade colours and numbers the driving code reads
 * later. The engine and mower lines share one show-and-hide helper, while the blade lines share
 * the painting and the spin effect. Levels are zero-based indices into the model lists, and empty
 * entries are skipped.
 */
#include <cstdint>

#include "platform/fx/FxTweens.h"
#include "platform/render/MeshDrawer.h"
#include "platform/tween/Tween.h"
#include "vehicle/Character.h"

using namespace platform;

void Character::LevelUp() {
  // The level comes from the save file, which can hold anything.
  if (levelCharacter < INT32_MAX) levelCharacter += 1;
}

void Character::LevelUpMower(int level) { ShowLevelModel(mowers, level); }

void Character::LevelUpEndgine(int level) { ShowLevelModel(engines, level); }

void Character::LevelCountBlades(int level, Color color, bool withOutEffect) {
  for (size_t i = 0; i < blades.size(); ++i) {
    SceneObject* set = blades[i].Get();
    if (!set) continue;
    if (static_cast<int>(i) == level) {
      set->SetActive(true);
      PaintBlades(*set, color);
      if (!withOutEffect) StartBladeSpinEffect();
    } else {
      set->SetActive(false);
    }
  }
}

// Recolours a set without changing which one is shown; LevelCountBlades decides that.
void Character::LevelStrBlades(int level, Color color, bool withOutEffect) {
  if (level < 0 || level >= static_cast<int>(blades.size())) return;
  SceneObject* set = blades[static_cast<size_t>(level)].Get();
  if (!set) return;
  PaintBlades(*set, color);
  if (!withOutEffect) StartBladeSpinEffect();
}

// The current speed stays until a grass cut or its reset computes it anew: level 5 on default
// tuning resets to 6 + 0.1 * 5 = 6.5.
void Character::LevelSpeedInc(int level) { levelIncSpeed = level; }

// EnterCarMode reads this: on default tuning each level adds 0.05 before the doubling, so 0.1 in
// all.
void Character::LevelSizeMower(int level) { levelIncMower = level; }

// The blades slow almost to a stop and spin up again: about 2 s from start to full speed.
void Character::StartBladeSpinEffect() {
  if (!bladesAnim) return;
  Ref<Animator> spinner = bladesAnim;
  // Captures a Ref because the animator may be gone when the slowdown ends.
  FxTweens::Speed(*bladesAnim, 0.1f, 0.5f).OnComplete([spinner] {
    if (Animator* a = spinner.Get()) FxTweens::Speed(*a, 1, 0.5f).SetDelay(1);
  });
}

void Character::ShowLevelModel(const std::vector<Ref<SceneObject>>& models, int level) {
  for (size_t i = 0; i < models.size(); ++i) {
    SceneObject* model = models[i].Get();
    if (!model) continue;
    if (static_cast<int>(i) == level) {
      model->SetActive(true);
      Tween::PunchScale(*model, {0.25f, 0.25f, 0.25f}, 0.5f, 1, 2);
    } else {
      model->SetActive(false);
    }
  }
}

void Character::PaintBlades(SceneObject& bladeSet, Color color) {
  for (MeshDrawer* drawer : bladeSet.FindAllInChildren<MeshDrawer>(true)) drawer->GetMaterial().color = color;
}
