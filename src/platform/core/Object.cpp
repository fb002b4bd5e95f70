/*
 * Keeps the table that turns an ObjectId into a live object. Construction takes a freed slot or
 * appends one, destruction clears it and moves its generation on, and Resolve compares
 * generations.
 */
#include "platform/core/Object.h"

namespace platform {

namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// One game thread: no locking. Index 0 is reserved so a default ObjectId is always null.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);
  return slots;
}
std::vector<uint32_t>& FreeList() {
  static std::vector<uint32_t> free;
  return free;
}
}  // namespace

Object::Object() {
  static uint64_t nextSerial = 1;
  serial_ = nextSerial++;
  auto& slots = Slots();
  auto& free = FreeList();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].object = this;
  id_ = {index, slots[index].generation};
}

// Runs after the derived destructors, so the id still resolves while they execute.
Object::~Object() {
  auto& slot = Slots()[id_.index];
  slot.object = nullptr;
  // On wrap-around 0 is skipped, because generation 0 marks an empty id.
  if (++slot.generation == 0) slot.generation = 1;
  FreeList().push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size()) return nullptr;
  const Slot& s = slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace platform
