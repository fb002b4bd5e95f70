#pragma once
// Field reflection: every component describes its authored fields once, in
// `Describe(Fields&)`, and the scene loader, the template spawner and the inspector all
// visit that one description. A visitor may read or write each field it is shown.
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

class Fields {
 public:
  virtual ~Fields() = default;

  virtual void Field(std::string_view name, bool& v) = 0;
  virtual void Field(std::string_view name, int& v) = 0;
  virtual void Field(std::string_view name, float& v) = 0;
  virtual void Field(std::string_view name, std::string& v) = 0;
  virtual void Field(std::string_view name, Vector2& v) = 0;
  virtual void Field(std::string_view name, Vector3& v) = 0;
  virtual void Field(std::string_view name, Color& v) = 0;
  // Written in files as Euler angles in degrees.
  virtual void Field(std::string_view name, Quaternion& v) = 0;
  virtual void Field(std::string_view name, Ref<SceneObject>& v) = 0;
  virtual void EnumField(std::string_view name, int& v, std::span<const EnumName> names) = 0;
  virtual void ComponentField(std::string_view name, const ComponentSlot& slot) = 0;
  virtual void AssetField(std::string_view name, const AssetSlot& slot) = 0;
  virtual void ListField(std::string_view name, const ListSlot& slot) = 0;
  // Visitors that do not look into records may leave this as it is.
  virtual void RecordField(std::string_view /*name*/, const RecordSlot& /*slot*/) {}

  template <class E>
    requires std::is_enum_v<E>
  void Field(std::string_view name, E& v, std::span<const EnumName> names) {
    int t = static_cast<int>(v);
    EnumField(name, t, names);
    v = static_cast<E>(t);
  }

  template <class T>
    requires(std::is_base_of_v<Component, T>)
  void Field(std::string_view name, Ref<T>& v) {
    ComponentField(name, ComponentSlot{[&v]() -> Component* { return v.Get(); },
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
                                       &typeid(T)});
  }

  template <class T>
  void Field(std::string_view name, AssetRef<T>& a) {
    AssetField(name, AssetSlot{&typeid(T), &a.name,
                               [&a](std::shared_ptr<void> p) { a.value = std::static_pointer_cast<T>(p); },
                               [&a]() { return a.value != nullptr; }});
  }

  template <class T>
    requires(!std::is_base_of_v<Component, T> && requires(T& t, Fields& f) { t.Describe(f); })
  void Field(std::string_view name, T& record) {
    RecordField(name, RecordSlot{[&record](Fields& f) { record.Describe(f); }});
  }

  template <class T>
  void Field(std::string_view name, std::vector<T>& list) {
    ListField(name, ListSlot{[&list]() { return list.size(); }, [&list](size_t n) { list.resize(n); },
                             [&list](Fields& f, size_t i) { f.Element(list[i]); }});
  }

 private:
  // std::vector<bool> hands out proxies, so list elements go through a reference helper.
  template <class T>
  void Element(T& e) {
    Field("", e);
  }
};

}  // namespace platform
