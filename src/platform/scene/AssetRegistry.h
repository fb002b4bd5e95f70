#pragma once
// Resolves the names that component fields give for assets (templates, tuning assets,
// clips, sprites, materials, textures) into shared asset objects, one resolver per type.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace platform {

class AssetRegistry {
 public:
  // Returns the asset, or null with `error` set ("unknown clip 'x'").
  using Resolver = std::function<std::shared_ptr<void>(const std::string& name, std::string* error)>;

  static void SetResolver(const std::type_info& type, std::string kindName, Resolver resolver);
  template <class T>
  static void SetResolver(std::string kindName, std::function<std::shared_ptr<T>(const std::string&, std::string*)> r) {
    SetResolver(typeid(T), std::move(kindName),
                [r = std::move(r)](const std::string& n, std::string* e) -> std::shared_ptr<void> { return r(n, e); });
  }
  static std::shared_ptr<void> Resolve(const std::type_info& type, const std::string& name, std::string* error);
  template <class T>
  static std::shared_ptr<T> Resolve(const std::string& name, std::string* error = nullptr) {
    return std::static_pointer_cast<T>(Resolve(typeid(T), name, error));
  }
  // "template", "clip"...; "asset" for a type without a resolver.
  static std::string KindName(const std::type_info& type);
};

}  // namespace platform
