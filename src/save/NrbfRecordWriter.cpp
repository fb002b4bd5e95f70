/*
 * Collects the fields of one record and writes them as a complete NRBF stream, from header to
 * message end. The Int32, Bool and list calls only queue fields in call order, and Emit turns the
 * queue into records when either Finish runs. Emit writes the root first, then the list records,
 * then their backing arrays, drawing ids from one counter as it goes. NrbfDirectReader takes only
 * this order and numbering, so a change to either sends streams to the general reader.
 */
#include "save/NrbfRecordWriter.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <map>

#include "save/NrbfWriter.h"
#include "save/SaveLibrary.h"

namespace {

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
// Has to match the prefix in NrbfListName::IsListOf, which compares the text between it and the
// first comma with the element type.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kInt32Element =
    "System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

}  // namespace

// The full library name is used twice by Emit, in the library record and inside the type name of
// each struct list.
NrbfRecordWriter::NrbfRecordWriter(std::string_view className, std::string_view libraryName)
    : className_(className), libraryName_(SaveLibrary::FullName(libraryName)) {}

void NrbfRecordWriter::Int32(std::string_view name, int32_t value) { fields_.push_back({name, Kind::Int32, value}); }

void NrbfRecordWriter::Bool(std::string_view name, bool value) { fields_.push_back({name, Kind::Bool, value ? 1 : 0}); }

// Keeps a pointer to the items, not a copy, so they must stay alive and unchanged until Finish has
// run. The queued field stores the index its list is about to get in lists_.
void NrbfRecordWriter::Int32List(std::string_view name, std::span<const int32_t> items, int32_t capacity) {
  assert(capacity == kGrown || size_t(capacity) >= items.size());
  fields_.push_back({name, Kind::List, 0, lists_.size()});
  lists_.push_back({nullptr, items.data(), items.size(), sizeof(int32_t), capacity == kGrown ? Capacity(items.size()) : capacity, {}});
}

// Nothing is made here: Emit calls `fill` while writing, with a buffer and an item count but no
// position. The callback must therefore keep its own place, and a second Finish would call it
// again.
void NrbfRecordWriter::Int32List(std::string_view name, size_t count, Fill fill, int32_t capacity) {
  assert(capacity == kGrown || size_t(capacity) >= count);
  fields_.push_back({name, Kind::List, 0, lists_.size()});
  lists_.push_back({nullptr, nullptr, count, sizeof(int32_t), capacity == kGrown ? Capacity(count) : capacity, std::move(fill)});
}

void NrbfRecordWriter::AddStructList(std::string_view name, const StructType& type, const void* data, size_t count,
                                     size_t stride, int32_t capacity) {
  // Elements go to the stream as raw bytes, so the struct must be floats without padding: three
  // members mean a stride of 12.
  assert(stride == type.members.size() * sizeof(float));
  assert(capacity == kGrown || size_t(capacity) >= count);
  fields_.push_back({name, Kind::List, 0, lists_.size()});
  lists_.push_back({&type, data, count, stride, capacity == kGrown ? Capacity(count) : capacity, {}});
}

// Doubles from 4 until the count fits, so 0 gives 0, 3 gives 4 and 5 gives 8.
int32_t NrbfRecordWriter::Capacity(size_t count) {
  if (count == 0) return 0;
  size_t capacity = 4;
  while (capacity < count) capacity *= 2;
  // Growth stops at the largest array length; a list that long is sized exactly.
  constexpr size_t kMaxArray = 0x7fefffff;
  assert(count <= kMaxArray);
  return static_cast<int32_t>(capacity > kMaxArray ? count : capacity);
}

std::string NrbfRecordWriter::Finish() {
  size_t estimate = 1024;
  // Per struct element, 9 bytes cover the record type and two 4-byte ids ahead of its fields.
  // Int32 elements have no such header, so their share is an overestimate.
  for (const List& list : lists_) estimate += size_t(list.capacity) * (9 + list.stride) + 512;
  NrbfWriter w;
  w.Reserve(estimate);
  Emit(w);
  return w.Take();
}

// Runs the same Emit as the in-memory Finish, so both produce the same records; the final Flush
// hands over what is still buffered and gives the result.
bool NrbfRecordWriter::Finish(const NrbfWriter::Sink& sink, size_t chunk) {
  NrbfWriter w;
  w.StreamTo(sink, chunk);
  Emit(w);
  return w.Flush();
}

void NrbfRecordWriter::Emit(NrbfWriter& w) const {
  auto listTypeName = [&](const List& list) {
    std::string element = list.type ? std::string(list.type->className) + ", " + libraryName_ : std::string(kInt32Element);
    return std::string(kListPrefix) + element + "]]";
  };

  w.Header(kRootId);
  w.Library(kLibraryId, libraryName_);
  int32_t nextId = kLibraryId + 1;

  // The root class: primitives inline, lists as references to records that follow.
  std::vector<std::string> typeNames;
  typeNames.reserve(lists_.size());
  for (const List& list : lists_) typeNames.push_back(listTypeName(list));
  std::vector<NrbfWriter::Member> members;
  for (const Field& f : fields_) {
    switch (f.kind) {
      case Kind::Int32: members.push_back({f.name, NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32}); break;
      case Kind::Bool: members.push_back({f.name, NrbfBinaryType::Primitive, NrbfPrimitiveType::Boolean}); break;
      case Kind::List: members.push_back({f.name, NrbfBinaryType::SystemClass, NrbfPrimitiveType::None, typeNames[f.list]}); break;
    }
  }
  w.ClassRecord(NrbfRecordType::ClassWithMembersAndTypes, kRootId, className_, members, kLibraryId);
  std::vector<int32_t> listIds(lists_.size());
  for (const Field& f : fields_) {
    switch (f.kind) {
      case Kind::Int32: w.Int32(f.value); break;
      case Kind::Bool: w.Bool(f.value != 0); break;
      case Kind::List:
        // Ids follow field order, starting at 3 after the root and the library. The loop over the
        // list records below must use the same order.
        listIds[f.list] = nextId++;
        w.MemberReference(listIds[f.list]);
        break;
    }
  }

  // The list records, in the order the root referred to them. Each list type's first
  // record carries the class; later ones point back to it.
  struct PendingArray {
    int32_t id;
    const List* list;
  };
  std::vector<PendingArray> arrays;
  std::map<std::string, int32_t> listClassIds;
  std::map<std::string_view, int32_t> emptyArrayIds;  // the shared empty array per element type
  for (const Field& f : fields_) {
    if (f.kind != Kind::List) continue;
    const List& list = lists_[f.list];
    const int32_t id = listIds[f.list];
    // With two Int32 lists numbered 3 and 4, the first record carries the class and the second is
    // written as ClassWithId(4, 3).
    auto [known, isNew] = listClassIds.emplace(typeNames[f.list], id);
    if (isNew) {
      const std::string itemsType = list.type ? std::string(list.type->className) + "[]" : std::string();
      const NrbfWriter::Member listMembers[] = {
          list.type ? NrbfWriter::Member{"_items", NrbfBinaryType::Class, NrbfPrimitiveType::None, itemsType, kLibraryId}
                    : NrbfWriter::Member{"_items", NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Int32},
          {"_size", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
          {"_version", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
      };
      w.ClassRecord(NrbfRecordType::SystemClassWithMembersAndTypes, id, typeNames[f.list], listMembers);
    } else {
      w.ClassWithId(id, known->second);
    }
    int32_t arrayId;
    if (list.capacity == 0) {
      // Lists of capacity 0 with the same element type share one array record. nextId advances
      // only when the entry is new, which keeps the numbering dense. An empty list with spare
      // capacity still gets its own array.
      auto [shared, first] = emptyArrayIds.emplace(list.type ? list.type->className : "", nextId);
      if (first) arrays.push_back({nextId++, &list});
      arrayId = shared->second;
    } else {
      arrayId = nextId++;
      arrays.push_back({arrayId, &list});
    }
    w.MemberReference(arrayId);
    w.Int32(static_cast<int32_t>(list.count));  // _size
    w.Int32(static_cast<int32_t>(list.count));  // _version: one change per append
  }

  // The backing arrays, padded to capacity with zero values. A list that is made while
  // it is written goes through `made`, a batch at a time.
  std::vector<uint8_t> made;
  auto make = [&](const List& list, size_t n) {
    // The buffer only grows and is reused, so each call overwrites the batch before it.
    made.resize(std::max(made.size(), n * list.stride));
    list.fill(made.data(), n);
    return made.data();
  };
  constexpr size_t kBatch = size_t{1} << 14;
  std::map<std::string_view, int32_t> elementClassIds;  // id of the record that carries each class
  for (const PendingArray& a : arrays) {
    const List& list = *a.list;
    const int32_t capacity = list.capacity;
    if (!list.type) {
      // A few kilobytes at a time, so that a streamed list never sits in the buffer whole.
      w.ArraySinglePrimitive(a.id, capacity, NrbfPrimitiveType::Int32);
      constexpr size_t kStep = 1024;
      const auto* values = static_cast<const int32_t*>(list.data);
      for (size_t from = 0; from < list.count; from += kStep) {
        const size_t n = std::min(kStep, list.count - from);
        w.Raw(list.fill ? static_cast<const void*>(make(list, n)) : values + from, n * sizeof(int32_t));
        w.MaybeFlush();
      }
      for (size_t from = list.count; from < size_t(capacity); from += kStep) {
        w.Zeros(std::min(kStep, size_t(capacity) - from) * sizeof(int32_t));
        w.MaybeFlush();
      }
      continue;
    }
    const int32_t lengths[] = {capacity};
    w.BinaryArray(a.id, NrbfArrayShape::Single, lengths,
                  {{}, NrbfBinaryType::Class, NrbfPrimitiveType::None, list.type->className, kLibraryId});
    auto known = elementClassIds.find(list.type->className);
    // 0 means that no element has carried this class yet; real element ids are negative.
    int32_t classId = known == elementClassIds.end() ? 0 : known->second;
    const auto* bytes = static_cast<const uint8_t*>(list.data);
    size_t done = 0;
    // An array of capacity 0 has no element to hold the class, so that falls to a later array of
    // the same type.
    if (classId == 0 && capacity > 0) {
      // The first element of a struct type anywhere in the stream carries its class.
      const int32_t id = -(nextId++);
      std::vector<NrbfWriter::Member> floats;
      for (std::string_view m : list.type->members) floats.push_back({m, NrbfBinaryType::Primitive, NrbfPrimitiveType::Single});
      w.ClassRecord(NrbfRecordType::ClassWithMembersAndTypes, id, list.type->className, floats, kLibraryId);
      classId = id;
      elementClassIds.emplace(list.type->className, id);
      // With no items but spare capacity, the class is carried by a zeroed padding element.
      if (list.count > 0) {
        w.Raw(list.fill ? make(list, 1) : bytes, list.stride);
      } else {
        w.Zeros(list.stride);
      }
      done = 1;
    }
    // For example, with count 3, capacity 4, a new class and nextId 7, the first element is -7,
    // leaving rest 3 and filled 2. The run is then -8 and -9 for items and -10 for padding, and
    // nextId ends at 11.
    const size_t rest = size_t(capacity) - done;
    // The comparison keeps the unsigned subtraction from wrapping when count is 0 and done is 1.
    const size_t filled = list.count > done ? list.count - done : 0;
    if (list.fill) {
      // The same records as one run: the made batches, then the padding.
      size_t from = 0;
      for (; from < filled; from += kBatch) {
        const size_t n = std::min(kBatch, filled - from);
        // Ids run downwards, so each batch starts `from` below the first id of the run.
        w.ClassWithIdRun(-nextId - int32_t(from), classId, make(list, n), n, n, list.stride);
      }
      if (rest > filled) w.ClassWithIdRun(-nextId - int32_t(filled), classId, nullptr, 0, rest - filled, list.stride);
    } else {
      w.ClassWithIdRun(-nextId, classId, filled ? bytes + done * list.stride : nullptr, filled, rest, list.stride);
    }
    // Padding elements use up ids too, so the counter moves by the whole rest, not just the filled
    // part.
    nextId += static_cast<int32_t>(rest);
  }
  w.MessageEnd();
}
