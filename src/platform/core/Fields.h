#pragma once
// Field reflection: every component describes its authored fields once, in
// `Describe(Fields&)`, and the scene loader, the template spawner and the inspector all
// visit that one description. A visitor may read or write each field it is shown.
//
// Every kind of field a visitor can be shown is in one list, FieldKinds. Fields gets one
// pure `Visit(name, K&)` per kind from it, the compiled form of a field (FieldValue) is
// derived from it, and a visitor derives from KindVisitor, which hands every kind to the
// visitor's `VisitKind`: a visitor that cannot take a kind does not compile.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/AssetRef.h"
#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeList.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace platform {

class SceneObject;
class Component;
class Fields;

struct EnumName {
  const char* name;
  int value;
};

// An enum's value as an int, and the name each value goes by in files.
struct EnumSlot {
  int* value;
  std::span<const EnumName> names;
};

// A reference to a component of some type T: the visitor reads the target, or offers one
// (`set` returns false when the component is not a T).
struct ComponentSlot {
  std::function<Component*()> get;
  std::function<bool(Component*)> set;
  const std::type_info* type;
};

// A named asset of some type T, resolved by name through AssetRegistry.
struct AssetSlot {
  const std::type_info* type;
  std::string* name;
  std::function<void(std::shared_ptr<void>)> set;
  std::function<bool()> isSet;
};

// A nested record: a plain struct with its own `void Describe(Fields&)` (list entries
// such as a pool's items, or the fields of a tuning asset).
struct RecordSlot {
  std::function<void(Fields&)> describe;
};

// A list of any describable element type.
struct ListSlot {
  std::function<size_t()> size;
  std::function<void(size_t)> resize;
  std::function<void(Fields&, size_t)> visitElement;  // calls Field("", element i)
};

// The kinds of field, in the order their compiled forms take in FieldValue. Plain values
// come first; the slots after Ref<SceneObject> stand for the templates of Fields below
// (enums, Ref<Component>, AssetRef<T>, records, std::vector<T>).
// A new plain kind goes here, into FieldJson (scene/FieldJson.h: how files hold it) and
// into the inspector's widgets (render/SceneBrowserFields.cpp). A kind kept as something
// else also gets a FieldStorage (scene/FieldValue.h) and its own overload in
// FieldCompiler, FieldApplier and FieldWriter.
using FieldKinds = TypeList<bool, int, float, std::string, Vector2, Vector3, Color,
                            Quaternion,  // written in files as Euler angles in degrees
                            Ref<SceneObject>, EnumSlot, ComponentSlot, AssetSlot, ListSlot, RecordSlot>;

template <class K>
concept FieldKind = kInTypeList<FieldKinds, K>;

// One pure `Visit(name, K&)` for each kind K of Kinds.
template <class Kinds>
class FieldVisitor;

template <class K>
class FieldVisitor<TypeList<K>> {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(std::string_view name, K& value) = 0;
};

template <class K, class... Rest>
class FieldVisitor<TypeList<K, Rest...>> : public FieldVisitor<TypeList<Rest...>> {
 public:
  using FieldVisitor<TypeList<Rest...>>::Visit;
  virtual void Visit(std::string_view name, K& value) = 0;
};

class Fields : public FieldVisitor<FieldKinds> {
 public:
  template <FieldKind K>
  void Field(std::string_view name, K& v) {
    Visit(name, v);
  }

  template <class E>
    requires std::is_enum_v<E>
  void Field(std::string_view name, E& v, std::span<const EnumName> names) {
    int t = static_cast<int>(v);
    EnumSlot slot{&t, names};
    Visit(name, slot);
    v = static_cast<E>(t);
  }

  template <class T>
    requires(std::is_base_of_v<Component, T>)
  void Field(std::string_view name, Ref<T>& v) {
    ComponentSlot slot{[&v]() -> Component* { return v.Get(); },
                       [&v](Component* c) {
                         if (!c) {
                           v = nullptr;
                           return true;
                         }
                         T* t = dynamic_cast<T*>(c);
                         if (!t) return false;
                         v = Ref<T>(t);
                         return true;
                       },
                       &typeid(T)};
    Visit(name, slot);
  }

  template <class T>
  void Field(std::string_view name, AssetRef<T>& a) {
    AssetSlot slot{&typeid(T), &a.name, [&a](std::shared_ptr<void> p) { a.value = std::static_pointer_cast<T>(p); },
                   [&a]() { return a.value != nullptr; }};
    Visit(name, slot);
  }

  template <class T>
    requires(!std::is_base_of_v<Component, T> && requires(T& t, Fields& f) { t.Describe(f); })
  void Field(std::string_view name, T& record) {
    RecordSlot slot{[&record](Fields& f) { record.Describe(f); }};
    Visit(name, slot);
  }

  template <class T>
  void Field(std::string_view name, std::vector<T>& list) {
    ListSlot slot{[&list]() { return list.size(); }, [&list](size_t n) { list.resize(n); },
                  [&list](Fields& f, size_t i) { f.Element(list[i]); }};
    Visit(name, slot);
  }

 private:
  // std::vector<bool> hands out proxies, so list elements go through a reference helper.
  template <class T>
  void Element(T& e) {
    Field("", e);
  }
};

// The base of a visitor: implements every Visit of Fields by calling
// `static_cast<Derived&>(*this).VisitKind(name, value)`, so a visitor is one template
// (with `if constexpr` where kinds differ) or one overload per kind. A kind the visitor
// has no VisitKind for stops the build here.
template <class Derived, class Kinds = FieldKinds>
class KindVisitor;

template <class Derived>
class KindVisitor<Derived, TypeList<>> : public Fields {};

template <class Derived, class K, class... Rest>
class KindVisitor<Derived, TypeList<K, Rest...>> : public KindVisitor<Derived, TypeList<Rest...>> {
 public:
  using KindVisitor<Derived, TypeList<Rest...>>::Visit;
  void Visit(std::string_view name, K& value) final { static_cast<Derived&>(*this).VisitKind(name, value); }
};

}  // namespace platform
