#include "platform/core/Object.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Runtime.h"

namespace platform {

namespace {
// Refs outlive the Runtime whose table gave them meaning (a static singleton's handle,
// say), so generations are kept apart across tables: a table starts past every
// generation handed out before it, and so does a table that is current again once a
// newer one has ended. A stale handle then never reaches a newcomer of another table.
uint32_t gFloor = 1;    // every generation handed out from now on is at least this
uint32_t gHighest = 0;  // the highest generation handed out so far

uint32_t Issue(uint32_t candidate) {
  uint32_t g = std::max(candidate, gFloor);
  if (g == 0) g = 1;  // wrapped: 0 never names a live object
  gHighest = std::max(gHighest, g);
  return g;
}

struct Slot {
  Object* object = nullptr;
  uint32_t generation = Issue(1);  // the next object's in this slot
};
// One game thread: no locking. Index 0 is reserved so a default ObjectId is always null.
struct Handles {
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
  uint64_t nextSerial = 1;
  Handles() {
    gFloor = gHighest + 1;
    slots.resize(1);
  }
  ~Handles() {
    assert(std::none_of(slots.begin(), slots.end(), [](const Slot& s) { return s.object; }) &&
           "an object outlived the Runtime it was made in");
    gFloor = gHighest + 1;
  }
};
Handles& Table() { return Runtime::Current().Get<Handles>(); }
}  // namespace

Object::Object() {
  Handles& table = Table();
  serial_ = table.nextSerial++;
  auto& slots = table.slots;
  auto& free = table.free;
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

Object::~Object() {
  Handles& table = Table();
  auto& slot = table.slots[id_.index];
  assert(slot.object == this && "an object ends under the Runtime it was made in");
  slot.object = nullptr;
  slot.generation = Issue(slot.generation + 1);
  table.free.push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
  auto& slots = Table().slots;
  if (id.index == 0 || id.index >= slots.size()) return nullptr;
  const Slot& s = slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace platform
