#pragma once
// The three vegetable boosts. The values are the scene files' and must not change.
#include <array>

#include "platform/core/Fields.h"

enum class BoostType : int { CARROT = 0, ONION = 1, RADISH = 2 };

// The names scene files give the boosts.
inline constexpr std::array<platform::EnumName, 3> kBoostTypeNames{
    {{"CARROT", 0}, {"ONION", 1}, {"RADISH", 2}}};
