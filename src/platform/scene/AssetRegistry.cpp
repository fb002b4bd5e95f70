/*
 * Keeps one loader and one display name per C++ type in a table held by the current Runtime. The
 * header's templates erase the asset type on the way in and cast it back on the way out, which is
 * valid because the same typeid keys both.
 */
#include "platform/scene/AssetRegistry.h"

#include <typeindex>
#include <unordered_map>

#include "platform/core/Runtime.h"

namespace platform {

namespace {
struct Entry {
  std::string kind;
  AssetRegistry::Resolver resolver;
};
struct Resolvers {
  std::unordered_map<std::type_index, Entry> byType;
};
std::unordered_map<std::type_index, Entry>& Table() { return Runtime::Current().Get<Resolvers>().byType; }
}  // namespace

void AssetRegistry::SetResolver(const std::type_info& type, std::string kindName, Resolver resolver) {
  // Registering a type again replaces its earlier entry.
  Table()[std::type_index(type)] = {std::move(kindName), std::move(resolver)};
}

Result<std::shared_ptr<void>> AssetRegistry::Resolve(const std::type_info& type, const std::string& name) {
  auto it = Table().find(std::type_index(type));
  // An unregistered type is an ordinary failure for the caller to report.
  if (it == Table().end()) return Failure{"no way to load assets of this kind (" + std::string(type.name()) + ")"};
  return it->second.resolver(name);
}

std::string AssetRegistry::KindName(const std::type_info& type) {
  auto it = Table().find(std::type_index(type));
  return it == Table().end() ? "asset" : it->second.kind;
}

}  // namespace platform
