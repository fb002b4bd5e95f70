#pragma once
// Common base of everything a Ref can point at (scene objects and their components).
// Each live Object owns one slot of the handle table; the slot's generation moves on
// when the Object dies, so stale handles read as null and never reach a newcomer.
#include <cstdint>
#include <vector>

namespace platform {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // Creation order within the Runtime: unlike slot indices, which depend on what was freed
  // before, it orders objects the same way on every run of the same scene.
  uint64_t Serial() const { return serial_; }
  // Destroy() was called on it (or on an ancestor): it is on its way out this frame.
  virtual bool IsBeingDestroyed() const { return false; }

  // The live object in a slot, or null once it is gone.
  static Object* Resolve(ObjectId id);

 private:
  ObjectId id_;
  uint64_t serial_;
};

}  // namespace platform
