#include "platform/scene/AssetRegistry.h"

#include <typeindex>
#include <unordered_map>

namespace platform {

namespace {
struct Entry {
  std::string kind;
  AssetRegistry::Resolver resolver;
};
std::unordered_map<std::type_index, Entry>& Table() {
  static std::unordered_map<std::type_index, Entry> t;
  return t;
}
}  // namespace

void AssetRegistry::SetResolver(const std::type_info& type, std::string kindName, Resolver resolver) {
  Table()[std::type_index(type)] = {std::move(kindName), std::move(resolver)};
}

std::shared_ptr<void> AssetRegistry::Resolve(const std::type_info& type, const std::string& name, std::string* error) {
  auto it = Table().find(std::type_index(type));
  if (it == Table().end()) {
    if (error) *error = "no way to load assets of this kind (" + std::string(type.name()) + ")";
    return nullptr;
  }
  return it->second.resolver(name, error);
}

std::string AssetRegistry::KindName(const std::type_info& type) {
  auto it = Table().find(std::type_index(type));
  return it == Table().end() ? "asset" : it->second.kind;
}

}  // namespace platform
