#include "grass/GrassDrawer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/scene/Spawn.h"
#include "platform/storage/DataDir.h"
#include "save/PreferenceKeys.h"
#include "save/SaveFile.h"
#include "save/ZonesData.h"
#include "world/CFX_AutoDestructShuriken.h"
#include "world/LootDrop.h"

using namespace platform;

GameEvent GrassDrawer::OnStartGrassCut;
GameEvent GrassDrawer::OnEndGrassCut;

void GrassDrawer::Describe(Fields& f) {
  f.Field("heightmap", heightmap);
  f.Field("color_bg", color_bg);
  f.Field("offset", offset);
  f.Field("densityX", densityX);
  f.Field("densityZ", densityZ);
  f.Field("levelGrass", levelGrass);
  f.Field("number", number);
  f.Field("filter2", filter2);
  f.Field("grassParticle", grassParticle);
  f.Field("ground", ground);
  f.Field("loot", loot);
  f.Field("needCoundCreateLoot", needCoundCreateLoot);
}

std::optional<ComponentRegistry::PlanProblem> GrassDrawer::CheckPlan(const NodePlan& node, size_t component) {
  const GrassDrawer defaults;
  const FieldRecord& own = node.components[component].fields;
  const int* dX = FindField<int>(own, "densityX");
  const int* dZ = FindField<int>(own, "densityZ");
  GrassPointSet::GridSpec layout;
  layout.densityX = dX ? *dX : defaults.densityX;
  layout.densityZ = dZ ? *dZ : defaults.densityZ;
  // The patch is the extent of the first mesh holder's primitive, as at creation; a mesh
  // that code sets is not known here, and creation checks it instead.
  auto holder = std::find_if(node.components.begin(), node.components.end(),
                             [](const ComponentPlan& c) { return c.type == "MeshHolder"; });
  if (holder == node.components.end()) return std::nullopt;
  const MeshHolder holderDefaults;
  const std::string* primitive = FindField<std::string>(holder->fields, "primitive");
  const Vector3* size = FindField<Vector3>(holder->fields, "size");
  const auto kind = PrimitiveMesh::FromName(primitive ? *primitive : holderDefaults.primitive);
  if (!kind) return std::nullopt;
  const Vector3 extent = PrimitiveMesh::Make(*kind, size ? *size : holderDefaults.size)->GetBounds().Size();
  layout.sizeX = extent.x;
  layout.sizeZ = extent.z;
  const int64_t count = GrassPointSet::GridCount(layout);
  if (count >= 0) return std::nullopt;
  auto number = [](float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
    return std::string(text);
  };
  return ComponentRegistry::PlanProblem{
      layout.densityX >= layout.densityZ ? "densityX" : "densityZ",
      "densities " + std::to_string(layout.densityX) + " by " + std::to_string(layout.densityZ) + " over a " +
          number(layout.sizeX) + " by " + number(layout.sizeZ) + " patch make more than " +
          std::to_string(GrassPointSet::kMaxPoints) + " points, the most a grass field holds"};
}

void GrassDrawer::OnCreate() {
  localToWorld = Owner().LocalToWorld();
  filter = Get<MeshHolder>();
  float sx = 0, sz = 0;
  if (filter && filter->GetMesh()) {
    Vector3 size = filter->GetMesh()->GetBounds().Size();
    sx = size.x;
    sz = size.z;
  } else {
    Log::Error("grass field " + Owner().Path() + " has no mesh to take its size from");
  }
  sizeX_ = sx;
  sizeZ_ = sz;
  // The preference comes from outside: a huge value must not overflow the level.
  const int maxLvlGrass = PreferenceKeys::Get(PreferenceKeys::kMaxLvlGrass);
  const int64_t raised = static_cast<int64_t>(levelGrass) + maxLvlGrass;
  levelGrass = static_cast<int>(std::clamp<int64_t>(raised, INT32_MIN, INT32_MAX));
  if (levelGrass != raised)
    Log::Error("grass field " + Owner().Path() + ": MaxLvlGrass " + std::to_string(maxLvlGrass) +
               " takes the grass level out of range; it stays at " + std::to_string(levelGrass));
  // The file name belongs to the play-through the field was created in: the last level's
  // exit raises the counter before its fields are destroyed and save.
  finishAll_ = PreferenceKeys::Get(PreferenceKeys::kFinishAll);
  // Files of earlier passes are never read again; kept, they would fill the device.
  RemoveEarlierPlayThroughs();
  if (!LoadGame()) GenerateGrid();
  ColorGround();
  BuildCloud();
  ShowUncut();
  if (number2 > 0) ShowCut();
}

void GrassDrawer::GenerateGrid() {
  GrassPointSet::GridSpec layout = Layout();
  if (Texture* map = heightmap.Get()) {
    layout.heightmapWidth = map->Width();
    layout.heightmapHeight = map->Height();
    // The grid formula can reach one past the last column or row on patches whose size is
    // not a whole number: read the edge pixel there.
    layout.heightmap = [map](int px, int pz) {
      px = std::clamp(px, 0, map->Width() - 1);
      pz = std::clamp(pz, 0, map->Height() - 1);
      return map->GetPixel(px, pz);
    };
  }
  if (auto error = points_.Generate(layout); error != GrassPointSet::BuildError::None)
    Log::Error("grass field " + Owner().Path() + ": the patch is too large to fill with points (" +
               GrassPointSet::ErrorText(error) + ")");
  // The design numbers points from the scene's `number`; the index lists must still run
  // 0..count-1, so counting restarts at 0.
  number = points_.UncutCount();
  number2 = points_.CutCount();
}

void GrassDrawer::ColorGround() {
  if (!ground) return;
  MeshDrawer* drawer = ground->Get<MeshDrawer>();
  if (!drawer) return;
  if (heightmap) {
    drawer->material.SetMainTexture(heightmap.value);
    drawer->material.color = Color::White();
  } else {
    drawer->material.color = Color(color_bg.r + 0.25f, color_bg.g + 0.25f, color_bg.b + 0.25f, 1.0f);
  }
}

void GrassDrawer::BuildCloud() {
  auto total = static_cast<uint32_t>(points_.GetAllPoint());
  cloud_ = PointCloud::Create(total);
  for (uint32_t id = 0; id < total; ++id) {
    cloud_->SetPoint(id, points_.Position(id), points_.PointColor(id), points_.Normal(id), points_.Length(id));
    if (points_.IsCut(id)) cloud_->SetCut(id, true);
  }
}

void GrassDrawer::ShowUncut() {
  if (!filter) return;
  auto mesh = std::make_shared<Mesh>();
  mesh->SetPointView(cloud_, PointSubset::Uncut);
  filter->SetMesh(std::move(mesh));
}

void GrassDrawer::ShowCut() {
  cutShown_ = true;
  if (!filter2) return;
  auto mesh = std::make_shared<Mesh>();
  mesh->SetPointView(cloud_, PointSubset::Cut);
  filter2->SetMesh(std::move(mesh));
}

void GrassDrawer::Cutter(Vector3 terrainHit, float brushSize) {
  const auto& report = points_.Cut(terrainHit, brushSize, localToWorld, needCoundCreateLoot, currentCountNeetLoot);
  if (!report.anyCut) return;
  // Copied now: the spawns and listeners below may cut again and reuse the report.
  const Vector3 lastPosition = report.lastPosition;
  const Color lastColor = report.lastColor;
  number = points_.UncutCount();
  number2 = points_.CutCount();
  for (uint32_t id : report.cutIds) cloud_->SetCut(id, true);
  // Both views follow the shared cloud; only the first cut has to put the cut view up.
  if (!cutShown_) ShowCut();

  if (loot) {
    for (const auto& piece : report.loot) {
      SceneObject& copy = Spawn(loot, piece.position, loot->Rotation());
      if (auto* drop = copy.Get<LootDrop>()) drop->SetColorCoast(piece.color, levelGrass);
    }
  }
  OnStartGrassCut.Raise();
  if (grassParticle) {
    SceneObject& effect = Spawn(grassParticle, lastPosition, grassParticle->Rotation());
    if (auto* fx = effect.Get<CFX_AutoDestructShuriken>()) fx->SetColor(lastColor);
  }
}

std::optional<Vector3> GrassDrawer::GetRandomPos() const {
  return points_.GetRandomPos(Random::Int(0, points_.UncutCount()), localToWorld);
}

std::string GrassDrawer::ParentName() const {
  return Owner().Parent() ? Owner().Parent()->Name() : std::string();
}

std::string GrassDrawer::SaveFileName(int64_t playThrough) const {
  std::string name = ParentName() + Owner().Name() + std::to_string(playThrough) + ".dat";
  // Object names come from scene files; a separator in one must not lead the file
  // elsewhere than the data directory.
  for (char& c : name)
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  return name;
}

std::string GrassDrawer::SavePath() const { return DataDir::PersistentDataPath() + "/" + SaveFileName(finishAll_); }

void GrassDrawer::RemoveEarlierPlayThroughs() const {
  if (finishAll_ <= 0) return;
  // The names differ only in the counter, so one look at the directory finds them all,
  // whatever the counter has reached; a name is only taken for this field's when the
  // rule gives exactly it back (so "Grass1" never claims "Grass12"'s file, nor a copy set
  // aside or a temporary file).
  const std::string stem = SaveFileName(0).substr(0, SaveFileName(0).size() - 5);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(DataDir::Path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= stem.size() + 4 || name.compare(0, stem.size(), stem) != 0 || !name.ends_with(".dat")) continue;
    const std::string digits = name.substr(stem.size(), name.size() - stem.size() - 4);
    if (digits.size() > 10 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const int64_t counter = std::stoll(digits);
    if (counter >= finishAll_ || SaveFileName(counter) != name) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    if (std::filesystem::remove(it->path(), typeError))
      Log::Info("grass save " + it->path().string() + " of an earlier play-through removed");
    else if (typeError)
      Log::Error("grass save " + it->path().string() + " of an earlier play-through cannot be removed: " +
                 typeError.message());
  }
}

GrassPointSet::GridSpec GrassDrawer::Layout() const {
  GrassPointSet::GridSpec layout;
  layout.densityX = densityX;
  layout.densityZ = densityZ;
  layout.sizeX = sizeX_;
  layout.sizeZ = sizeZ_;
  layout.colorBg = color_bg;
  return layout;
}

bool GrassDrawer::LoadGame() {
  std::string path = SavePath();
  std::error_code ec;
  // A path that cannot even be looked at goes on to the read, which tells why.
  if (!std::filesystem::exists(path, ec) && !ec) return false;
  // Taken before the read: a file replaced while it is read then counts as changed.
  const std::optional<SaveFileStamp> stamp = SaveFileStamp::Of(path);
  ZonesData data;
  // A damaged file is logged and set aside by SaveFile; the field then starts fresh. One
  // that cannot be read stays, and SaveFile holds back this field's saves over it.
  if (SaveFile::Load(path, data) != SaveFileStatus::Loaded) return false;
  // A file of other densities (or another patch size) is old, not damaged: ignored
  // silently, regenerated, overwritten at the next save. The count is the one the grid
  // of this field has, so a patch that is not 10 x 10 restores too.
  if (static_cast<int64_t>(data.number) + data.number2 != GrassPointSet::GridCount(Layout())) return false;
  GrassPointSet::Lists lists;
  lists.positions = GetVector3(data.positions);
  lists.colors = GetColor(data.colors);
  lists.indicies = std::move(data.indicies);
  lists.normals = GetVector3(data.normals);
  lists.length = GetVector2(data.length);
  lists.number = data.number;
  lists.number2 = data.number2;
  lists.positions2 = GetVector3(data.positions2);
  lists.colors2 = GetColor(data.colors2);
  lists.indicies2 = std::move(data.indicies2);
  lists.normals2 = GetVector3(data.normals2);
  lists.length2 = GetVector2(data.length2);
  if (GrassPointSet::BuildError error = points_.Load(lists); error != GrassPointSet::BuildError::None) {
    Log::Error("grass save " + path + " cannot be restored (" + GrassPointSet::ErrorText(error) +
               "); the field starts uncut");
    return false;
  }
  number = points_.UncutCount();
  number2 = points_.CutCount();
  RememberFile(path, stamp);
  Log::Info("Game data loaded - for " + ParentName());
  return true;
}

bool GrassDrawer::FileHoldsState(const std::string& path) const {
  return fileState_ && fileState_->path == path && fileState_->cutCount == points_.CutCount() &&
         SaveFileStamp::Of(path) == fileState_->stamp;
}

void GrassDrawer::RememberFile(const std::string& path, std::optional<SaveFileStamp> stamp) {
  if (stamp) fileState_ = FileState{path, *stamp, points_.CutCount()};
  else fileState_.reset();
}

void GrassDrawer::SaveGame() {
  if (number2 == 0) return;
  const std::string path = SavePath();
  // The same bytes again would only cost the write (tens of megabytes on a large field).
  if (FileHoldsState(path)) return;
  // Straight from the point set into the file, in list order, with no copy of the lists
  // held: a large field's lists are tens of megabytes, and every copy of them would be
  // paid for (its pages faulted in and given back) at each save.
  ZonesData data;  // the counters; its lists stay empty
  data.number = points_.UncutCount();
  data.number2 = points_.CutCount();
  using namespace SerializableTypes;
  const GrassPointSet& set = points_;
  // The uncut set's lists walk its ids in order; the cut set's are in cut order.
  auto uncut = [&set, count = size_t(data.number)](auto value) {
    return SaveCodec::MadeList{count, [&set, value, ids = set.UncutCursor()](void* out, size_t n) mutable {
                                 auto* p = static_cast<char*>(out);
                                 for (size_t i = 0; i < n; ++i) {
                                   const auto v = value(set, ids.Next());
                                   std::memcpy(p + i * sizeof v, &v, sizeof v);
                                 }
                               }};
  };
  auto cut = [&set](auto value) {
    return SaveCodec::MadeList{set.CutOrder().size(), [&set, value, next = size_t(0)](void* out, size_t n) mutable {
                                 auto* p = static_cast<char*>(out);
                                 for (size_t i = 0; i < n; ++i) {
                                   const auto v = value(set, set.CutOrder()[next++]);
                                   std::memcpy(p + i * sizeof v, &v, sizeof v);
                                 }
                               }};
  };
  auto indices = [](size_t count) {
    return SaveCodec::MadeList{count, [next = int32_t(0)](void* out, size_t n) mutable {
                                 auto* p = static_cast<int32_t*>(out);
                                 for (size_t i = 0; i < n; ++i) p[i] = next++;
                               }};
  };
  auto position = [](const GrassPointSet& s, uint32_t id) { return SVector3(s.Position(id)); };
  auto color = [](const GrassPointSet& s, uint32_t id) { return SColor(s.PointColor(id)); };
  auto normal = [](const GrassPointSet& s, uint32_t id) { return SVector3(s.Normal(id)); };
  auto length = [](const GrassPointSet& s, uint32_t id) { return SVector2(s.Length(id)); };
  const SaveCodec::MadeLists made = [&](std::string_view member) -> std::optional<SaveCodec::MadeList> {
    if (member == "positions") return uncut(position);
    if (member == "colors") return uncut(color);
    if (member == "indicies") return indices(size_t(data.number));
    if (member == "normals") return uncut(normal);
    if (member == "length") return uncut(length);
    if (member == "positions2") return cut(position);
    if (member == "colors2") return cut(color);
    if (member == "indicies2") return indices(size_t(data.number2));
    if (member == "normals2") return cut(normal);
    if (member == "length2") return cut(length);
    return std::nullopt;
  };
  // A failed write is logged by SaveFile and must not be announced as saved.
  if (!SaveFile::Save(path, data, made)) {
    fileState_.reset();
    return;
  }
  RememberFile(path, SaveFileStamp::Of(path));
  Log::Info("Game Grass" + ParentName() + Owner().Name() + " data saved!");
}

void GrassDrawer::OnAppPause(bool paused) {
  if (paused) SaveGame();
}

void GrassDrawer::OnDestroy() { SaveGame(); }

namespace {
template <class To, class From>
std::vector<To> Convert(const std::vector<From>& list) {
  std::vector<To> out;
  out.reserve(list.size());
  for (const From& v : list) out.push_back(static_cast<To>(v));
  return out;
}
}  // namespace

std::vector<SerializableTypes::SVector3> GrassDrawer::GetSVector3(const std::vector<Vector3>& list) {
  return Convert<SerializableTypes::SVector3>(list);
}
std::vector<SerializableTypes::SVector2> GrassDrawer::GetSVector2(const std::vector<Vector2>& list) {
  return Convert<SerializableTypes::SVector2>(list);
}
std::vector<SerializableTypes::SColor> GrassDrawer::GetSColor(const std::vector<Color>& list) {
  return Convert<SerializableTypes::SColor>(list);
}
std::vector<Vector3> GrassDrawer::GetVector3(const std::vector<SerializableTypes::SVector3>& list) {
  return Convert<Vector3>(list);
}
std::vector<Vector2> GrassDrawer::GetVector2(const std::vector<SerializableTypes::SVector2>& list) {
  return Convert<Vector2>(list);
}
std::vector<Color> GrassDrawer::GetColor(const std::vector<SerializableTypes::SColor>& list) {
  return Convert<Color>(list);
}
