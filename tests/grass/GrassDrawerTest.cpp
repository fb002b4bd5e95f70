/*
 * Exercises a grass field from creation through cutting to saving and restoring, in a headless
 * scene with a data directory of its own. A field fills a grid of points when it is awakened,
 * moves points from the uncut to the cut lists when it is cut, and writes its state at a pause or
 * at destruction. Restart ends the running scene, so the tests build the parent and the field
 * again under the same names to make the new field find the old one's file. Settings that a field
 * reads at creation have to be in place before it is made.
 */
#include "grass/GrassDrawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Preferences.h"
#include "save/SaveCodec.h"
#include "save/SaveFile.h"
#include "save/ZonesData.h"
#include "gamesupport/GameFixtures.h"
#include "world/CFX_AutoDestructShuriken.h"
#include "world/LootDrop.h"

namespace platform::testing {
namespace {

// Counts a missing mesh as zero points, so it can be asked before a view has been given one.
uint32_t Shown(const Ref<MeshHolder>& holder) { return holder->GetMesh() ? holder->GetMesh()->VertexCount() : 0; }

TEST(GrassDrawer, CreationFillsTheGridAndShowsItThroughTheHolders) {
  GameHarness h;
  // Read once, when the field is awakened: the scene's level 2 plus this 3 gives the 5 expected
  // below.
  Preferences::SetInt("MaxLvlGrass", 3);
  SceneObject& groundObj = h.Make("Ground");
  groundObj.Add<MeshHolder>().primitive = "plane";
  auto& groundDrawer = groundObj.Add<MeshDrawer>();
  FieldSpec layout;
  layout.levelGrass = 2;
  // The ground is set before creation, as a scene sets it.
  SceneObject& o = h.world().CreateUnbornObject("Grass");
  auto& holder = o.Add<MeshHolder>();
  holder.primitive = "plane";
  holder.size = {10, 0, 10};
  auto& field = o.Add<GrassDrawer>();
  field.levelGrass = 2;
  field.color_bg = {0.2f, 0.6f, 0.1f, 1};
  field.ground = &groundObj;
  SceneObject& cut = h.world().CreateUnbornObject("Cut", &o);
  field.filter2 = &cut.Add<MeshHolder>();
  // Kept from before the awakening, so the last check can tell by identity whether creation
  // replaced the cut view's mesh.
  auto editorMesh = cut.Get<MeshHolder>()->GetMesh();
  h.world().Awaken(o);

  EXPECT_EQ(field.levelGrass, 5) << "MaxLvlGrass is added at creation";
  // Densities of 10 by 10 per unit over a 10 by 10 patch: 100 * 100 = 10000 points.
  EXPECT_EQ(field.number, 10000);
  EXPECT_EQ(field.number2, 0);
  EXPECT_EQ(field.GetAllPoint(), 10000);
  auto lists = field.Lists();
  EXPECT_EQ(lists.positions[0], Vector3(-5, 0, -5));
  EXPECT_EQ(lists.positions[1], Vector3(-5, 0, -4));
  // The whole units along z run innermost. Index 1 is a full unit on from index 0, and after ten
  // such points index 10 begins the next pass, a tenth of a unit further: -5 + 0.1 = -4.9. Saved
  // indices depend on this order.
  EXPECT_NEAR(lists.positions[10].z, -4.9f, 1e-6);
  EXPECT_EQ(lists.colors[1234], Color(0.2f, 0.6f, 0.1f, 1));
  // The ground takes the field's background colour lightened by 0.25 in each colour channel, e.g.
  // 0.2 + 0.25 = 0.45 for red, while alpha stays at 1.
  Color g = groundDrawer.material.color;
  EXPECT_NEAR(g.r, 0.45f, 1e-6);
  EXPECT_NEAR(g.g, 0.85f, 1e-6);
  EXPECT_NEAR(g.b, 0.35f, 1e-6);
  EXPECT_EQ(g.a, 1.0f);
  EXPECT_EQ(Shown(field.filter), 10000u);
  EXPECT_EQ(field.filter2->GetMesh(), editorMesh) << "the cut view goes up with the first cut";
}

TEST(GrassDrawer, AFieldTooLargeToFillIsLoggedOnceNamingTheField) {
  GameHarness h;
  FieldSpec layout;
  layout.name = "Huge";
  // A million units a side at 100 points per square unit would be 1e14 points.
  layout.size = 1e6f;
  h.log().Clear();
  GrassDrawer& field = MakeField(h, layout);
  EXPECT_EQ(field.GetAllPoint(), 0);
  int errors = 0;
  // Counts errors of whatever wording, so a second message that the exact text below does not
  // match would still fail the test.
  for (const auto& line : h.log().Lines()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(h.log().Count("grass field Huge: the patch is too large to fill with points (too many points)"), 1);
}

// Densities the loader takes over a mesh of some size can make more points than a device
// holds (100000 by 10 on a 12 by 10 plane: 120 million, 3 GB): the scene does not load, and
// the message names the file, the object and the density.
TEST(GrassDrawer, ASceneWhoseFieldWouldHoldTooManyPointsDoesNotLoad) {
  // Needed although no scene runs: it registers the component types that the parser has to know.
  GameHarness h;
  struct Case {
    const char* what;
    const char* grass;  // the GrassDrawer's fields
    const char* mesh;   // the MeshHolder's fields
    const char* error;  // empty: loads
  };
  // The point count is the two densities times the patch's area. The largest field that loads
  // makes 21 * 21 * 40 * 22 = 388,080 points, while 30 by 5000 over 12 by 10 makes 18 million.
  // Without a mesh in the file there is no patch to measure, so even a huge density loads. The
  // message names the larger density, and densityX when the two are equal.
  const Case cases[] = {
      {"the levels' largest field", R"({"densityX": 21, "densityZ": 21})", R"({"primitive": "plane", "size": [40, 0, 22]})", ""},
      {"default densities", "{}", R"({"primitive": "plane", "size": [12, 0, 10]})", ""},
      {"a mesh set by code", R"({"densityX": 100000})", "{}", ""},
      {"densityX", R"({"densityX": 100000})", R"({"primitive": "plane", "size": [12, 0, 10]})",
       "test.json: object 'Zone/Grass': GrassDrawer.densityX: densities 100000 by 10 over a 12 by 10 patch make "
       "more than 2000000 points, the most a grass field holds"},
      {"densityZ", R"({"densityX": 30, "densityZ": 5000})", R"({"primitive": "plane", "size": [12, 0, 10]})",
       "GrassDrawer.densityZ: densities 30 by 5000 over a 12 by 10 patch"},
      {"a large mesh", "{}", R"({"primitive": "plane", "size": [2000, 0, 1000]})",
       "GrassDrawer.densityX: densities 10 by 10 over a 2000 by 1000 patch"},
      {"a mesh too large to count", "{}", R"({"primitive": "box", "size": [1e30, 1, 1]})",
       "GrassDrawer.densityX: densities 10 by 10 over a 1e+30 by 1 patch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = std::string(R"({"objects": [{"name": "Zone", "children": [{"name": "Grass", "layer": "Grass",
        "components": [{"type": "MeshHolder", "fields": )") + c.mesh + R"(}, {"type": "GrassDrawer", "fields": )" +
                             c.grass + "}]}]}]}";
    auto plan = SceneFile::Parse(text, "test.json");
    if (*c.error == '\0') {
      EXPECT_TRUE(plan.Ok()) << plan.Error();
    } else {
      ASSERT_FALSE(plan.Ok());
      // A search and not an equality, so most cases need to give only the part of the message that
      // tells them apart.
      EXPECT_NE(plan.Error().find(c.error), std::string::npos) << plan.Error();
    }
  }
}

TEST(GrassDrawer, OneCutSpawnsLootByCountOneTintedEffectAndOneEvent) {
  GameHarness h;
  FieldSpec layout;
  layout.levelGrass = 3;
  // With densityZ left at 10 the field has 1 * 10 * 100 = 1000 points, the total used in the last
  // two checks.
  layout.densityX = 1;  // columns one unit apart: the brush below reaches a single column
  layout.loot = "loot";
  layout.grassParticle = "grass_clippings";
  auto& field = MakeField(h, layout);
  int events = 0;
  SceneObject& listener = h.Make("listener");
  GrassDrawer::OnStartGrassCut.Subscribe(listener, [&] { ++events; });

  // A call that reaches no point must have no side effects: no event and no loot.
  field.Cutter({50, 0, 50}, 1.0f);  // far from every point
  EXPECT_EQ(events, 0);
  EXPECT_EQ(h.world().FindAll<LootDrop>().size(), 0u);

  // The brush reaches 12 points of one column (z from -5 to -3.9); they go over a few
  // calls, since a neighbour of a point just cut waits for the next call.
  const Vector3 spot{-5, 0, -4.45f};
  field.Cutter(spot, 0.57f);
  int afterFirst = field.number2;
  EXPECT_GT(afterFirst, 0);
  EXPECT_EQ(events, 1) << "one event per call that moved points";
  // More calls than the column needs. Those that find nothing left must add neither events nor
  // effects, which the comparison of the two counts below relies on.
  for (int i = 0; i < 10; ++i) field.Cutter(spot, 0.57f);
  ASSERT_EQ(field.number2, 12);
  auto loot = h.world().FindAll<LootDrop>();
  ASSERT_EQ(loot.size(), 2u) << "after the 5th and the 10th cut point";
  // Twelve points at one piece of loot per five: two pieces use up ten, and the counter keeps the
  // remaining 2 for later cuts.
  EXPECT_EQ(field.currentCountNeetLoot, 2);
  for (LootDrop* piece : loot) {
    // Each piece is worth the field's grass level, 3 here.
    EXPECT_EQ(piece->coastLoot, 3);
    EXPECT_EQ(piece->colotMat, layout.colorBg);
    EXPECT_EQ(piece->mainMat->material.color, layout.colorBg);
  }
  auto lists = field.Lists();
  // Index 4 is the fifth point cut. Points join the cut list in the order they go, so the list
  // also tells where each piece must have appeared.
  EXPECT_EQ(loot[0]->Owner().Position(), lists.positions2[4] + Vector3(0, 0, 0))
      << "spawned where the 5th cut point lies (the field sits at the origin)";
  auto effects = h.world().FindAll<CFX_AutoDestructShuriken>();
  EXPECT_EQ(static_cast<int>(effects.size()), events) << "one clippings effect per cutting call";
  // Each call places its effect at the last point it cut, so the newest effect lies at the end of
  // the cut list.
  EXPECT_EQ(effects.back()->Owner().Position(), lists.positions2.back());
  EXPECT_EQ(effects.back()->one->StartColor(), layout.colorBg);
  EXPECT_EQ(Shown(field.filter), 1000u - 12u);
  EXPECT_EQ(Shown(field.filter2), 12u);
}

TEST(GrassDrawer, CutStateSurvivesARestartInOrder) {
  GameHarness h;
  SceneObject& zone = h.Make("Zone1");
  FieldSpec layout;
  layout.name = "Grass2";
  layout.parent = &zone;
  auto& field = MakeField(h, layout);
  // Walks the brush along a slanted line until at least 250 points are cut, so the lists end up in
  // an order that a freshly filled grid would not have.
  for (float x = -4; field.number2 < 250; x += 0.37f) field.Cutter({x, 0, 0.3f * x}, 1.2f);
  auto before = field.Lists();
  h.world().SendPause(true);
  EXPECT_TRUE(h.log().Contains("Game GrassZone1Grass2 data saved!"));
  // The file name is made of the parent's name, the field's name and the FinishAll number, which
  // is 0 when unset: Zone1, Grass2, 0.
  EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "Zone1Grass20.dat"));

  h.Restart();
  SceneObject& zone2 = h.Make("Zone1");
  // The old parent went with the old scene, so the layout must point at the new one before a field
  // is made from it.
  layout.parent = &zone2;
  auto& again = MakeField(h, layout);
  EXPECT_TRUE(h.log().Contains("Game data loaded - for Zone1"));
  auto after = again.Lists();
  EXPECT_EQ(after.number, before.number);
  EXPECT_EQ(after.number2, before.number2);
  // Compared element by element without sorting: the order of the points is part of the state,
  // because later cuts depend on it.
  EXPECT_EQ(after.positions, before.positions);
  EXPECT_EQ(after.positions2, before.positions2);
  EXPECT_EQ(after.indicies2, before.indicies2);
  EXPECT_EQ(after.colors2, before.colors2);
  EXPECT_EQ(again.currentCountNeetLoot, 0) << "the loot counter is not saved";
}

// A field's file is written straight from its points, list by list: its bytes are those
// of the record holding its lists as the list algorithm keeps them, for a field whose
// lists run over several of the writer's batches and chunks.
TEST(GrassDrawer, ASavedFileIsTheRecordOfItsListsByteForByte) {
  GameHarness h;
  SceneObject& zone = h.Make("Zone1");
  FieldSpec layout;
  layout.name = "Grass2";
  layout.parent = &zone;
  // 21 * 21 points per square unit over 100 square units.
  layout.densityX = layout.densityZ = 21;  // 44,100 points
  auto& field = MakeField(h, layout);
  for (float x = -4; field.number2 < 250; x += 0.37f) field.Cutter({x, 0, 0.3f * x}, 1.2f);
  const GrassPointSet::Lists lists = field.Lists();
  ASSERT_GT(lists.number, 40000);
  // The reference is built the plain way, by copying every list into a record and encoding it
  // whole. A change to the record's layout has to reach both this path and the field's direct
  // writer.
  ZonesData expected;
  expected.number = lists.number;
  expected.number2 = lists.number2;
  expected.positions = GrassDrawer::GetSVector3(lists.positions);
  expected.colors = GrassDrawer::GetSColor(lists.colors);
  expected.indicies = lists.indicies;
  expected.normals = GrassDrawer::GetSVector3(lists.normals);
  expected.length = GrassDrawer::GetSVector2(lists.length);
  expected.positions2 = GrassDrawer::GetSVector3(lists.positions2);
  expected.colors2 = GrassDrawer::GetSColor(lists.colors2);
  expected.indicies2 = lists.indicies2;
  expected.normals2 = GrassDrawer::GetSVector3(lists.normals2);
  expected.length2 = GrassDrawer::GetSVector2(lists.length2);

  h.world().SendPause(true);
  const Result<std::string> bytes = AtomicFile::Read(h.dataDir() / "Zone1Grass20.dat", size_t{1} << 30);
  ASSERT_TRUE(bytes) << bytes.Error();
  // The comparison sits inside EXPECT_TRUE so that a mismatch prints the message and not the full
  // contents of both strings.
  EXPECT_TRUE(bytes.Value() == SaveCodec::Write(expected)) << "the file differs from the record of the field's lists";
}

// What the renderer sends of a field, by view: the local positions of the instances that
// the uncut and the cut mesh draw this frame, sorted. Seen from straight above and close,
// so that no chunk is culled or thinned.
struct Drawn {
  std::vector<Vector3> uncut, cut;
};
// Orders by x, then y, then z. Drawing may take the points in another order than the lists hold
// them, so both sides are sorted before they are compared.
void SortPoints(std::vector<Vector3>& v) {
  std::sort(v.begin(), v.end(), [](Vector3 a, Vector3 b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); });
}
// Adds the drawers and the camera only where they are absent, so it may be called again in the
// same scene. After a restart the new scene gets its own.
Drawn DrawnOf(GameHarness& h, GrassDrawer& field) {
  if (!field.Get<MeshDrawer>()) field.Owner().Add<MeshDrawer>().material.shader = "Grass";
  if (!field.filter2->Get<MeshDrawer>()) field.filter2->Owner().Add<MeshDrawer>().material.shader = "GrassCut";
  if (h.world().FindAll<Camera>().empty()) {
    SceneObject& eye = h.Make("Eye");
    eye.SetPosition(field.Owner().Position() + Vector3{0, 12, 0});
    eye.SetEulerAngles({90, 0, 0});
    eye.Add<Camera>();
  }
  auto* render = h.world().System<RenderSystem>();
  // The quality must be set before the draw list is built, as it has a say in how much grass is
  // thinned out.
  render->SetQuality(GrassQuality::High);
  Drawn drawn;
  for (const DrawList::GrassItem& item : render->BuildDrawList().grass) {
    auto& into = item.cutLook ? drawn.cut : drawn.uncut;
    // An item is a run of slots in its cloud, not the whole cloud, so just the instances from
    // firstSlot up to firstSlot + count are collected.
    for (uint32_t slot = item.firstSlot; slot < item.firstSlot + item.count; ++slot) {
      const PointInstance& p = item.cloud->Instances()[slot];
      into.push_back({p.position[0], p.position[1], p.position[2]});
    }
  }
  SortPoints(drawn.uncut);
  SortPoints(drawn.cut);
  return drawn;
}

TEST(GrassDrawer, ARestoredFieldIsDrawnWithItsCut) {
  GameHarness h;
  SceneObject& zone = h.Make("Zone1");
  FieldSpec layout;  // 100 points a unit apart: few enough to compare one by one
  layout.parent = &zone;
  layout.densityX = layout.densityZ = 1;
  auto& field = MakeField(h, layout);
  field.Cutter({-2, 0, -1}, 2.5f);
  // The second call at the same spot takes neighbours that the first one passed over.
  field.Cutter({-2, 0, -1}, 2.5f);
  ASSERT_GT(field.number2, 10);
  GrassPointSet::Lists before = field.Lists();
  SortPoints(before.positions);
  SortPoints(before.positions2);
  // Checked before the restart as well, so that a failure afterwards points at restoring and not
  // at drawing in general.
  Drawn cut = DrawnOf(h, field);
  ASSERT_EQ(cut.uncut, before.positions) << "the field as cut, before the restart";
  ASSERT_EQ(cut.cut, before.positions2);

  h.Restart();
  SceneObject& zone2 = h.Make("Zone1");
  layout.parent = &zone2;
  auto& again = MakeField(h, layout);
  ASSERT_EQ(again.number2, before.number2) << "restored from its file";
  Drawn restored = DrawnOf(h, again);
  EXPECT_EQ(restored.uncut, before.positions) << "the uncut view shows the standing grass only";
  EXPECT_EQ(restored.cut, before.positions2) << "the cut view shows the stubble";
}

TEST(GrassDrawer, WhenTheSaveFileIsIgnored) {
  // A record that reads but whose lists do not describe its counts.
  const auto inconsistent = [](GameHarness& h, FieldSpec&) {
    // The counts add up to the field's 10000 points, so the total alone looks right; only the
    // empty lists give the record away.
    ZonesData data;
    data.number = 9990;
    data.number2 = 10;
    ASSERT_TRUE(SaveFile::Save(h.dataDir() / "ZoneGrass0.dat", data));
  };
  // Restored keeps the cut. Regenerated starts uncut and leaves the file where it is without an
  // error. SetAside starts uncut too, but renames the file and logs one error.
  enum class Expect { Restored, Regenerated, SetAside };
  struct Case {
    const char* name;
    float size;
    // Runs after the first field has saved and before the second one is created, so it can alter
    // the file, the preferences or the layout.
    std::function<void(GameHarness&, FieldSpec&)> change;
    Expect expect;
  };
  const Case cases[] = {
      {"same field", 10, [](GameHarness&, FieldSpec&) {}, Expect::Restored},
      {"a patch that is not 10 x 10", 4.5f, [](GameHarness&, FieldSpec&) {}, Expect::Restored},
      {"a new play-through", 10, [](GameHarness&, FieldSpec&) { Preferences::SetInt("FinishAll", 1); },
       Expect::Regenerated},
      {"density changed", 10, [](GameHarness&, FieldSpec& s) { s.densityX = 8; }, Expect::Regenerated},
      {"damaged file", 10,
       [](GameHarness& h, FieldSpec&) { ASSERT_TRUE(WriteFileAtomic(h.dataDir() / "ZoneGrass0.dat", "junk")); },
       Expect::SetAside},
      {"lists that do not match the counts", 10, inconsistent, Expect::SetAside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    FieldSpec layout;
    layout.size = c.size;
    SceneObject& zone = h.Make("Zone");
    layout.parent = &zone;
    auto& field = MakeField(h, layout);
    field.Cutter({0, 0, 0}, 1.5f);
    // Destroys the field, which writes the file that the cases then alter or leave alone.
    h.Restart();
    c.change(h, layout);
    const std::string before = AtomicFile::Read(h.dataDir() / "ZoneGrass0.dat", 1u << 30).Value();
    // Drops the lines of the first run, so the errors counted below come from creating the second
    // field.
    h.log().Clear();
    layout.parent = &h.Make("Zone");
    auto& again = MakeField(h, layout);
    // A broken unit counts as a whole one: a size of 4.5 gives 5 units a side, hence 10 * 10 * 5 *
    // 5 = 2500 points.
    const int side = static_cast<int>(std::ceil(c.size));
    EXPECT_EQ(again.number2 > 0, c.expect == Expect::Restored);
    EXPECT_EQ(again.GetAllPoint(), layout.densityX * layout.densityZ * side * side);
    const auto aside = h.dataDir() / "ZoneGrass0.dat.corrupt";
    EXPECT_EQ(std::filesystem::exists(aside), c.expect == Expect::SetAside);
    int errors = 0;
    for (const auto& line : h.log().Lines()) errors += line.level == LogLevel::Error;
    // A new play-through or a changed density is an ordinary reason to start afresh, so neither
    // may log an error.
    EXPECT_EQ(errors, c.expect == Expect::SetAside ? 1 : 0) << "a rejected file is logged once";
    if (c.expect == Expect::SetAside) {
      EXPECT_EQ(AtomicFile::Read(aside, 1u << 30).Value(), before) << "kept before anything may overwrite it";
    }
  }
}

TEST(GrassDrawer, SavesUnderTheNameItWasCreatedWith) {
  // The last level's exit raises "FinishAll" and its fields save when the scene goes.
  GameHarness h;
  FieldSpec layout;
  layout.parent = &h.Make("Zone");
  MakeField(h, layout).Cutter({0, 0, 0}, 1.5f);
  // Set while the field is alive. If the name were worked out at saving, the cut would land in the
  // next play-through's file.
  Preferences::SetInt("FinishAll", 1);
  h.Restart();
  EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "ZoneGrass0.dat"));
  EXPECT_FALSE(std::filesystem::exists(h.dataDir() / "ZoneGrass1.dat")) << "the next play-through starts uncut";
  layout.parent = &h.Make("Zone");
  // This field is created with FinishAll at 1, so it looks for ZoneGrass1.dat, finds none and
  // starts uncut.
  EXPECT_EQ(MakeField(h, layout).number2, 0);
}

// Counts the files written atomically while it lives.
class WriteCounter {
 public:
  // The hook is one global slot and holds a pointer to this object, so only one counter may live
  // at a time, and it must stay where it was made.
  WriteCounter() {
    AtomicFile::SetBeforeRenameHook([this](const std::filesystem::path&) { ++writes_; });
  }
  // Without this the next atomic write would call into a counter that is gone.
  ~WriteCounter() { AtomicFile::SetBeforeRenameHook(nullptr); }
  int Writes() const { return writes_; }

 private:
  int writes_ = 0;
};

// A field whose state is already in its file does not write it again at pause or
// destruction; anything that makes the file differ from the field's state does.
TEST(GrassDrawer, AFieldRewritesItsFileOnlyWhenTheFileWouldChange) {
  using FileStep = std::function<void(GameHarness&)>;
  using Step = std::function<void(GameHarness&, GrassDrawer&)>;
  const FileStep keep = [](GameHarness&) {};
  const Step none = [](GameHarness&, GrassDrawer&) {};
  const auto file = [](GameHarness& h) { return h.dataDir() / "ZoneGrass0.dat"; };
  struct Case {
    const char* name;
    FileStep beforeLoad;  // to the saved file, before the field is created again
    Step afterLoad;   // to the restored field or its file
    int writes;       // by two pauses and the destruction that follow
  };
  // Each case expects one write at most, since the first pause brings the file up to date and the
  // second pause and the destruction find nothing new. The replaced file shows that it is not
  // enough for some file to exist under the name. After damage the field starts uncut, so it needs
  // a cut of its own before it has anything to write.
  const Case cases[] = {
      {"nothing changed", keep, none, 0},
      {"a cut", keep, [](GameHarness&, GrassDrawer& f) { f.Cutter({3, 0, 3}, 0.35f); }, 1},
      {"the file removed", keep,
       [&](GameHarness& h, GrassDrawer&) { std::filesystem::remove(file(h)); }, 1},
      {"the file replaced by another field of the same name", keep,
       [&](GameHarness& h, GrassDrawer&) {
         ZonesData other;
         ASSERT_TRUE(SaveFile::Save(file(h), other));
       },
       1},
      {"the file damaged and set aside at load",
       [&](GameHarness& h) { ASSERT_TRUE(WriteFileAtomic(file(h), "junk")); },
       [](GameHarness&, GrassDrawer& f) { f.Cutter({0, 0, 0}, 0.15f); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    FieldSpec layout;
    layout.parent = &h.Make("Zone");
    GrassDrawer& first = MakeField(h, layout);
    first.Cutter({0, 0, 0}, 0.15f);
    ASSERT_GT(first.number2, 0);
    h.Restart();  // written at destruction
    c.beforeLoad(h);
    layout.parent = &h.Make("Zone");
    GrassDrawer& field = MakeField(h, layout);
    c.afterLoad(h, field);
    // Made only after the case's own changes to the file, so those writes are not counted.
    WriteCounter counter;
    const int cut = field.number2;
    ASSERT_GT(cut, 0);
    h.world().SendPause(true);
    h.world().SendPause(false);
    h.world().SendPause(true);
    h.Restart();
    EXPECT_EQ(counter.Writes(), c.writes);
    layout.parent = &h.Make("Zone");
    // Guards against skipping one write too many: a field made from the file must have the same
    // number of cut points.
    EXPECT_EQ(MakeField(h, layout).number2, cut) << "the file holds what the field held";
  }
}

// A field without a file of its own, on the first start or in a new play-through, writes
// one as soon as it has cut points, and once only while it is not cut further.
TEST(GrassDrawer, AFieldWithoutAFileWritesOnce) {
  for (const int finishAll : {0, 1}) {
    SCOPED_TRACE(finishAll ? "a new play-through" : "the first start");
    GameHarness h;
    FieldSpec layout;
    layout.parent = &h.Make("Zone");
    // Leaves a file from the finished play-through behind and then raises the number, so the next
    // field looks under another name.
    if (finishAll) {
      MakeField(h, layout).Cutter({0, 0, 0}, 0.15f);
      h.Restart();
      Preferences::SetInt("FinishAll", 1);
      layout.parent = &h.Make("Zone");
    }
    GrassDrawer& field = MakeField(h, layout);
    ASSERT_EQ(field.number2, 0);
    WriteCounter counter;
    field.Cutter({0, 0, 0}, 0.15f);
    h.world().SendPause(true);
    EXPECT_EQ(counter.Writes(), 1);
    // The number in the name is the FinishAll value, so the new play-through writes ZoneGrass1.dat
    // beside the old ZoneGrass0.dat.
    EXPECT_TRUE(std::filesystem::exists(h.dataDir() / ("ZoneGrass" + std::to_string(finishAll) + ".dat")));
    h.world().SendPause(true);
    h.Restart();
    EXPECT_EQ(counter.Writes(), 1);
  }
}

TEST(GrassDrawer, AHugeMaxLvlGrassIsBoundedAndAHugeSceneLevelSaturates) {
  {
    GameHarness h;
    Preferences::SetInt("MaxLvlGrass", 2147483647);
    FieldSpec layout;
    layout.levelGrass = 2;
    // The preference is held to 1,000,000 before it is added to the scene's 2.
    EXPECT_EQ(MakeField(h, layout).levelGrass, 1'000'002);
    EXPECT_TRUE(h.log().Contains("MaxLvlGrass 2147483647"));
  }
  {
    GameHarness h;
    // Within the bound by itself, so here it is the sum with the scene's level that would pass the
    // largest int. The level stays at that maximum instead of wrapping to a negative number.
    Preferences::SetInt("MaxLvlGrass", 1'000'000);
    FieldSpec layout;
    layout.levelGrass = 2147483647;
    EXPECT_EQ(MakeField(h, layout).levelGrass, 2147483647);
    EXPECT_TRUE(h.log().Contains("takes the grass level out of range"));
  }
}

TEST(GrassDrawer, NothingCutWritesNothing) {
  GameHarness h;
  FieldSpec layout;
  layout.parent = &h.Make("Zone");
  MakeField(h, layout);
  h.world().SendPause(true);
  // Ends the scene without starting another, so the destruction of the uncut field also gets its
  // chance to write.
  h.Shutdown();
  EXPECT_FALSE(std::filesystem::exists(h.dataDir() / "ZoneGrass0.dat"));
}

TEST(GrassDrawer, RandomPositionIsAnUncutPointInWorldSpace) {
  GameHarness h;
  FieldSpec layout;
  layout.densityX = layout.densityZ = 1;
  layout.size = 2;
  layout.position = {100, 0, 0};
  auto& field = MakeField(h, layout);
  ASSERT_EQ(field.number, 4);
  for (int i = 0; i < 20; ++i) {
    auto p = field.GetRandomPos();
    ASSERT_TRUE(p);
    // The four points have local x of -1 or 0, which is 99 or 100 in the world; 98.9 leaves room
    // for rounding. A position returned in local space would fail by far.
    EXPECT_GE(p->x, 98.9f);
  }
  // A radius of 10 covers the whole patch, yet one call passes over neighbours of the points it
  // cuts, so it is repeated until none is left.
  field.Cutter({100, 0, 0}, 10);
  field.Cutter({100, 0, 0}, 10);
  field.Cutter({100, 0, 0}, 10);
  ASSERT_EQ(field.number, 0);
  EXPECT_FALSE(field.GetRandomPos()) << "no uncut point to return";
}

}  // namespace
}  // namespace platform::testing
