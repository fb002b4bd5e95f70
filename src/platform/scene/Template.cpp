/*
 * Compiles template JSON into plans and shares each loaded Template by name within the current
 * Runtime. Load tries the cache, checks the name, looks for a cycle, then reads and compiles the
 * file. Compiling can come back into Load through the resolver, which is why the names in progress
 * are kept on a stack.
 */
#include "platform/scene/Template.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/scene/AssetCache.h"
#include "platform/scene/AssetDir.h"
#include "platform/scene/AssetName.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/PlanCompiler.h"

namespace platform {

namespace {
struct Library {
  std::map<std::string, std::shared_ptr<Template>, std::less<>> cache;
  std::vector<std::string> loading;  // names being compiled, outermost first
  Library() {
    // The handler captures this, so a Library must stay at one address. Clearing drops only the
    // cache's references; a Template held elsewhere lives on.
    AssetCache::OnClear([this] { cache.clear(); });
  }
};
Library& Lib() { return Runtime::Current().Get<Library>(); }
}  // namespace

Template::Template(std::string assetName, ObjectPlan plan) : assetName_(std::move(assetName)), plan_(std::move(plan)) {}

Result<std::shared_ptr<Template>> Template::FromJson(const nlohmann::json& doc, const std::string& label) {
  auto plan = PlanCompiler::CompileObject(doc, label);
  if (!plan) return Failure{plan.Error()};
  return std::make_shared<Template>(label, std::move(plan.Value()));
}

Result<std::shared_ptr<Template>> Template::Load(const std::string& name) {
  Library& lib = Lib();
  if (auto it = lib.cache.find(name); it != lib.cache.end()) return it->second;
  if (std::string bad = AssetName::Check(name); !bad.empty()) return Failure{"template name: " + bad};
  if (std::find(lib.loading.begin(), lib.loading.end(), name) != lib.loading.end()) {
    std::string chain;
    // The chain starts at the repeated name: with x, a, b in progress, loading a reports "a -> b
    // -> a" without x.
    auto from = std::find(lib.loading.begin(), lib.loading.end(), name);
    for (auto it = from; it != lib.loading.end(); ++it) chain += *it + " -> ";
    return Failure{"template cycle: " + chain + name};
  }
  std::string label = "templates/" + name + ".json";
  auto doc = JsonText::ReadFile(AssetDir::File(label), label);
  if (!doc) return Failure{doc.Error()};
  lib.loading.push_back(name);
  auto plan = PlanCompiler::CompileObject(doc.Value(), label);
  // Popped before the result is checked, so a failed compile does not make the next attempt look
  // like a cycle.
  lib.loading.pop_back();
  if (!plan) return Failure{plan.Error()};
  auto t = std::make_shared<Template>(name, std::move(plan.Value()));
  // Only a success is cached; after a failure the next Load reads the file again.
  lib.cache[name] = t;
  return t;
}

void Template::RegisterResolver() {
  AssetRegistry::SetResolver<Template>("template", [](const std::string& name) { return Load(name); });
}

}  // namespace platform
