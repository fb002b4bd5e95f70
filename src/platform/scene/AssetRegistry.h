#pragma once
// Resolves the names that component fields give for assets (templates, tuning assets,
// clips, sprites, materials, textures) into shared asset objects, one resolver per type.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/Result.h"

namespace platform {

class AssetRegistry {
 public:
  // The asset (never null), or why there is none ("unknown clip 'x'").
  using Resolver = std::function<Result<std::shared_ptr<void>>(const std::string& name)>;

  static void SetResolver(const std::type_info& type, std::string kindName, Resolver resolver);
  template <class T>
  static void SetResolver(std::string kindName, std::function<Result<std::shared_ptr<T>>(const std::string&)> r) {
    SetResolver(typeid(T), std::move(kindName), [r = std::move(r)](const std::string& n) -> Result<std::shared_ptr<void>> {
      auto asset = r(n);
      if (!asset) return Failure{asset.Error()};
      return std::shared_ptr<void>(std::move(asset).Value());
    });
  }
  static Result<std::shared_ptr<void>> Resolve(const std::type_info& type, const std::string& name);
  template <class T>
  static Result<std::shared_ptr<T>> Resolve(const std::string& name) {
    auto asset = Resolve(typeid(T), name);
    if (!asset) return Failure{asset.Error()};
    return std::static_pointer_cast<T>(std::move(asset).Value());
  }
  // "template", "clip"...; "asset" for a type without a resolver.
  static std::string KindName(const std::type_info& type);
};

}  // namespace platform
