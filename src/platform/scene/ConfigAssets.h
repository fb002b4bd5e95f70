#pragma once
// Tuning assets: assets/config/NAME.json holds the values of one tuning type
// ({"type": "CharacterConfig", "fields": {...}}). A type with `void Describe(Fields&)` is
// registered once; AssetRef<T> fields then name its files, and every holder of the same
// name shares one loaded copy.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/core/Fields.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/core/Result.h"

namespace platform {

class ConfigAssets {
 public:
  // T must be default-constructible and describe its fields. Fields of tuning assets
  // may not refer to scene objects. Registering again replaces the type name. A field
  // that holds one is an AssetRef<const T>: the copy is shared by every holder.
  template <class T>
  static void Register(std::string typeName) {
    AssetRegistry::SetResolver<T>("config", [typeName](const std::string& name) -> Result<std::shared_ptr<T>> {
      auto loaded = Load<T>(typeName, name);
      if (!loaded) return Failure{loaded.Error()};
      // The registry hands assets out untyped; the holder's AssetRef<const T> makes it
      // read-only again.
      return std::const_pointer_cast<T>(std::move(loaded).Value());
    });
  }

  // Loads (or returns the cached) config/NAME.json as a T named `typeName` in the file.
  // Read-only: every holder of the same name shares it.
  template <class T>
  static Result<std::shared_ptr<const T>> Load(const std::string& typeName, const std::string& name) {
    if (auto cached = Cached(typeid(T), name)) return std::static_pointer_cast<const T>(cached);
    auto value = std::make_shared<T>();
    Result<void> s = Read(typeName, name, [&value](Fields& f) { value->Describe(f); });
    if (!s) return Failure{s.Error()};
    Store(typeid(T), name, value);
    return std::shared_ptr<const T>(std::move(value));
  }

 private:
  static std::shared_ptr<void> Cached(const std::type_info& type, const std::string& name);
  static void Store(const std::type_info& type, const std::string& name, std::shared_ptr<void> value);
  static Result<void> Read(const std::string& typeName, const std::string& name,
                         const std::function<void(Fields&)>& describe);
};

}  // namespace platform
