/*
 * Draws the inspector window anew each frame from the live world, keeping only the open flag and
 * the selection between frames. Draw prints the statistics, lets Tree walk the scene and set
 * selected_, then passes the selected object to Details. Edits go straight into the objects
 * through their setters, while component fields are left to ShowComponentFields.
 */
#include "platform/render/SceneBrowser.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>
#include <typeinfo>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/SceneBrowserFields.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

void SceneBrowser::Draw(World& world, const RenderStats& stats, int& quality) {
  if (!open) return;
  ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
  // Begin returns false when the window is collapsed or hidden, but ImGui wants End in either
  // case. Its close button clears `open`.
  if (!ImGui::Begin("SceneBrowser", &open)) {
    ImGui::End();
    return;
  }
  const auto& c = stats.counts;
  ImGui::Text("frame %.2f ms (%.0f fps), render %.2f ms", stats.frameMs, stats.frameMs > 0 ? 1000.0 / stats.frameMs : 0.0,
              stats.renderMs);
  ImGui::Text("%dx%d  draw calls %d  meshes %d", stats.width, stats.height, c.drawCalls, c.meshes);
  ImGui::Text("grass ranges %d  blades %lld", c.grassRanges, static_cast<long long>(c.grassInstances));
  ImGui::Text("triangles %lld  culled %d meshes, %d chunks", static_cast<long long>(c.triangles), c.culledMeshes,
              c.culledChunks);
  ImGui::Text("particles %lld  culled %d", static_cast<long long>(c.particles), c.culledParticles);
  ImGui::Text("uploaded %.1f KB", stats.uploadBytes / 1024.0);
  // The position of each entry is the number that RenderSystem::OnPresent reads back, so the order
  // must stay in step with it.
  ImGui::Combo("grass quality", &quality, "Low\0Medium\0High\0Auto\0");
  ImGui::Separator();

  if (ImGui::BeginChild("tree", ImVec2(0, 180), true)) {
    for (SceneObject* root : world.Roots())
      if (!root->IsBeingDestroyed()) Tree(*root);
  }
  // Like End, this is due whatever BeginChild returned.
  ImGui::EndChild();
  // Looked up after the tree, so a click there shows its object in the same frame.
  if (SceneObject* o = selected_.Get()) Details(*o);
  ImGui::End();
}

// Draws one row and, if it is expanded, its children by recursion. The object's address is the
// ImGui ID, so objects with equal names stay apart.
void SceneBrowser::Tree(SceneObject& o) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (o.Children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.Get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
  if (!o.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  bool expanded = ImGui::TreeNodeEx(&o, flags, "%s", o.Name().c_str());
  if (!o.ActiveInHierarchy()) ImGui::PopStyleColor();
  // A click that opens or closes the row through its arrow does not change the selection.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &o;
  // A closed node pushed nothing, so it must return before TreePop.
  if (!expanded) return;
  for (SceneObject* child : o.Children())
    if (!child->IsBeingDestroyed()) Tree(*child);
  ImGui::TreePop();
}

void SceneBrowser::Details(SceneObject& o) {
  // Scopes the fixed labels below to this object; each component gets its own scope too, or their
  // "##enabled" boxes would share one ID.
  ImGui::PushID(&o);
  bool active = o.ActiveSelf();
  if (ImGui::Checkbox("##active", &active)) o.SetActive(active);
  ImGui::SameLine();
  std::string name = o.Name();
  if (ImGui::InputText("name", &name)) o.SetName(name);
  ImGui::Text("tag %s  layer %d", o.Tag().c_str(), o.Layer());

  Vector3 p = o.LocalPosition();
  // The widget edits a local copy through a pointer to x and so needs x, y and z side by side. The
  // setter runs only on a real edit.
  if (ImGui::DragFloat3("position", &p.x, 0.05f)) o.SetLocalPosition(p);
  Vector3 e = o.LocalEulerAngles();
  if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) o.SetLocalEulerAngles(e);
  Vector3 s = o.LocalScale();
  if (ImGui::DragFloat3("scale", &s.x, 0.02f)) o.SetLocalScale(s);

  for (const auto& comp : o.Components()) {
    if (comp->IsBeingDestroyed()) continue;
    std::string type = ComponentRegistry::NameOf(*comp);
    const Component& ref = *comp;
    // Components without a registered name show the compiler's name for their dynamic type.
    if (type.empty()) type = typeid(ref).name();
    ImGui::PushID(comp.get());
    ImGui::Separator();
    bool enabled = comp->Enabled();
    if (ImGui::Checkbox("##enabled", &enabled)) comp->SetEnabled(enabled);
    ImGui::SameLine();
    if (ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      ShowComponentFields(*comp);
    }
    ImGui::PopID();
  }
  ImGui::PopID();
}

}  // namespace platform
