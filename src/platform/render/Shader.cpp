/*
 * Keeps named vectors in a map held by the current Runtime, beside a version counter that tells a
 * renderer whether anything has changed. Lookups use find, so asking for an unknown name adds no
 * entry and leaves the counter alone.
 */
#include "platform/render/Shader.h"

#include "platform/core/Runtime.h"

namespace platform {

namespace {
struct Globals {
  std::map<std::string, Vector4, std::less<>> values;
  uint64_t version = 1;
};
Globals& G() { return Runtime::Current().Get<Globals>(); }
}  // namespace

void Shader::SetGlobalVector(std::string_view name, Vector4 value) {
  auto it = G().values.find(name);
  if (it == G().values.end()) {
    G().values.emplace(std::string(name), value);
  } else {
    // An equal value returns before the counter moves, so setting the same vector every frame
    // causes no re-send.
    if (it->second == value) return;
    it->second = value;
  }
  ++G().version;
}

Vector4 Shader::GetGlobalVector(std::string_view name) {
  auto it = G().values.find(name);
  return it == G().values.end() ? Vector4() : it->second;
}

bool Shader::HasGlobal(std::string_view name) { return G().values.find(name) != G().values.end(); }

const std::map<std::string, Vector4, std::less<>>& Shader::Globals() { return G().values; }

uint64_t Shader::GlobalsVersion() { return G().version; }

void Shader::ClearGlobals() {
  G().values.clear();
  ++G().version;
}

}  // namespace platform
