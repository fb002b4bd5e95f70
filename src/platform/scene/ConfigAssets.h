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
  // may not refer to scene objects. Registering again replaces the type name.
  template <class T>
  static void Register(std::string typeName) {
    AssetRegistry::SetResolver<T>("config", [typeName](const std::string& name) { return Load<T>(typeName, name); });
  }

  // Loads (or returns the cached) config/NAME.json as a T named `typeName` in the file.
  template <class T>
  static Result<std::shared_ptr<T>> Load(const std::string& typeName, const std::string& name) {
    if (auto cached = Cached(typeid(T), name)) return std::static_pointer_cast<T>(cached);
    auto value = std::make_shared<T>();
    Result<void> s = Read(typeName, name, [&value](Fields& f) { value->Describe(f); });
    if (!s) return Failure{s.Error()};
    Store(typeid(T), name, value);
    return value;
  }

 private:
  static std::shared_ptr<void> Cached(const std::type_info& type, const std::string& name);
  static void Store(const std::type_info& type, const std::string& name, std::shared_ptr<void> value);
  static Result<void> Read(const std::string& typeName, const std::string& name,
                         const std::function<void(Fields&)>& describe);
};

}  // namespace platform
