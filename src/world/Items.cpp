#include "world/Items.h"

#include <array>

namespace {
constexpr std::array<platform::EnumName, 2> kItemTypeNames{{{"KEY", 0}, {"ITEM", 1}}};
}

void Items::StartTake() { StartRoutine(TakeDelay()); }

platform::Routine Items::TakeDelay() {
  co_await platform::WaitSeconds(1.0f);
  startTake = true;
}

void Items::Describe(platform::Fields& f) {
  f.Field("type", type, kItemTypeNames);
  f.Field("id", id);
}
