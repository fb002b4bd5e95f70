#include "platform/core/Runtime.h"

#include <cassert>

namespace platform {

namespace {
size_t gSlotCount = 0;
uint64_t gSerialCount = 0;
}  // namespace

Runtime::Runtime() : previous_(current_), serial_(NewSerial()) { current_ = this; }

Runtime::~Runtime() {
  assert(current_ == this && "Runtimes end in the reverse order of their making");
  // Still current while its states go: their destructors may reach for other states,
  // which are made again here if they were already gone, and go in the next round.
  while (!order_.empty()) {
    const size_t index = order_.back();
    order_.pop_back();
    Slot slot = slots_[index];
    slots_[index] = {};
    serial_ = NewSerial();  // what was remembered of this state is forgotten
    slot.destroy(slot.state);
  }
  current_ = previous_;
}

Runtime& Runtime::Process() {
  // Never destroyed: destructors of other statics may still reach for it on the way out.
  static Runtime* process = new Runtime();
  return *process;
}

uint64_t Runtime::NewSerial() { return ++gSerialCount; }

void Runtime::ReleaseGraphics() {
  // A copy: a state may ask for others while it lets go, and those join the list.
  const std::vector<size_t> made = order_;
  for (auto it = made.rbegin(); it != made.rend(); ++it)
    if (const Slot slot = slots_[*it]; slot.releaseGraphics) slot.releaseGraphics(slot.state);
}

size_t Runtime::NewSlotIndex() { return gSlotCount++; }

void Runtime::File(size_t index, Slot slot) {
  if (index >= slots_.size()) slots_.resize(index + 1);
  assert(!slots_[index].state && "a state's constructor asked for itself");
  slots_[index] = slot;
  order_.push_back(index);
}

}  // namespace platform
