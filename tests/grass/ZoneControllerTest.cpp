// The zone controller: the key threshold in 32-bit floats, the progress bar it drives,
// where and how often the key drops, and the scenes where no key is due.
#include "grass/ZoneController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "gamesupport/GameFixtures.h"
#include "platform/scene/Spawn.h"
#include "platform/ui/Slider.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"
#include "world/Items.h"

namespace platform::testing {
namespace {

constexpr float kStep = 0.02f;  // one physics step per frame
// Equals the position in the key template below. A key is expected at its grass point plus this
// offset, so the tests subtract it to get back to the point.
const Vector3 kKeyOffset{0, 0.5f, 0};

std::shared_ptr<Template> KeyTemplate() {
  auto t = Template::FromJson(nlohmann::json::parse(R"({
    "name": "Key", "tag": "Item", "position": [0, 0.5, 0], "rotation": [0, 30, 0],
    "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
                   {"type": "Items", "fields": {"type": "KEY"}}]})"),
                              "test key");
  EXPECT_TRUE(t) << t.Error();
  return t.Value();
}

// Borrowed pointers to two components of one scene object in the harness's world, not to be used
// once that world is gone.
struct Vehicle {
  Character* character;
  ZoneController* zone;
};

// The vehicle with its zone controller, set up as a scene sets it (fields before the first frame).
Vehicle MakeVehicle(GameHarness& h, float finalyPersent, bool findKey = false) {
  SceneObject& v = h.Make("Vehicle");
  v.SetTag("Player");
  auto& character = v.Add<Character>();
  character.findKey = findKey;
  auto& zone = v.Add<ZoneController>();
  zone.finalyPersent = finalyPersent;
  zone.keyPrefab.value = KeyTemplate();
  return {&character, &zone};
}

// A field of densityX × densityZ points on a 1 × 1 patch.
GrassDrawer& Field(GameHarness& h, const char* name, int densityX, int densityZ, Vector3 at = {}, int level = 1) {
  FieldSpec fieldSpec;
  fieldSpec.name = name;
  fieldSpec.size = 1;
  fieldSpec.densityX = densityX;
  fieldSpec.densityZ = densityZ;
  fieldSpec.position = at;
  fieldSpec.levelGrass = level;
  return MakeField(h, fieldSpec);
}

// Cuts exactly `n` uncut points, one brush stroke each.
void CutPoints(GrassDrawer& field, int n) {
  // A copy, because cutting takes points out of the live list and would shift the indices under
  // the loop. The points are relative to the field, so its position is added for the brush. The
  // radius of 0.001 is about a tenth of the tightest spacing used here (100 points along 1 unit).
  std::vector<Vector3> uncut = field.Lists().positions;
  ASSERT_LE(n, static_cast<int>(uncut.size()));
  Vector3 origin = field.Owner().Position();
  for (int i = 0; i < n; ++i) field.Cutter(uncut[i] + origin, 0.001f);
}

// Found by component, not by item type, so other Items put into a scene would be counted as keys
// too.
std::vector<Items*> Keys(GameHarness& h) { return h.world().FindAll<Items>(); }

// Needs the "hud" template spawned in the same world first, or there is no bar at this path.
float ProgressBar(GameHarness& h) { return h.world().FindByPath("HUD/Menu/Level Progress/Bar")->Get<ui::Slider>()->Value(); }

TEST(ZoneController, ThresholdIsTheTotalLessTheCutShareRoundedUpInFloats) {
  struct Case {
    float persent;
    int total;
    int expect;
  };
  // In the third row 60 % of 1001 is 600.6, rounded up to 601 points to cut, which leaves 1001 -
  // 601 = 400. With 150 % of 100 the difference would be -50 and is held at 0.
  const Case cases[] = {
      {60, 100, 39},  // 60.000004 rounds up to 61
      {60, 100000, 39999},
      {60, 1001, 400},
      {60, 10000, 4000},
      {100, 100, 0},
      {150, 100, 0},  // never below zero: the key still drops once all is cut
      {0, 100, 100},
      {60, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZoneController::CountNeedFinaly(c.persent, c.total), c.expect) << c.persent << " % of " << c.total;
}

TEST(ZoneController, FirstFrameCountsEveryFieldAndSetsUpTheBar) {
  GameHarness h(kStep);
  // The interface stands before the first frame, because that is when the controller sets the
  // bar's range.
  ASSERT_TRUE(Spawn(*Template::Load("hud").Value(), h.world()).Get<UIManager>());
  Field(h, "A", 7, 100);
  Field(h, "B", 7, 43, {5, 0, 0});  // 700 + 301 = 1001 points
  Vehicle v = MakeVehicle(h, 60);
  h.Step();
  EXPECT_EQ(v.zone->grasses.size(), 2u);
  EXPECT_EQ(v.zone->totalCountNum, 1001);
  EXPECT_EQ(v.zone->countNeedFinaly, 400);
  EXPECT_EQ(v.character->zoneController.Get(), v.zone);
  auto* bar = h.world().FindByPath("HUD/Menu/Level Progress/Bar")->Get<ui::Slider>();
  EXPECT_FLOAT_EQ(bar->MaxValue(), 1001);
  EXPECT_FLOAT_EQ(bar->Value(), 0);
}

TEST(ZoneController, KeyDropsOnceAtTheThresholdAndTheBarFollowsTheCut) {
  GameHarness h(kStep);
  Spawn(*Template::Load("hud").Value(), h.world());
  auto& field = Field(h, "Grass", 10, 10);
  Vehicle v = MakeVehicle(h, 60);
  h.Step();
  ASSERT_EQ(v.zone->countNeedFinaly, 39);

  CutPoints(field, 60);
  h.Step();
  EXPECT_EQ(v.zone->totalCountNum, 40);
  EXPECT_FLOAT_EQ(ProgressBar(h), 60);
  EXPECT_TRUE(Keys(h).empty()) << "40 uncut is one above the threshold";

  CutPoints(field, 1);
  h.Step();
  EXPECT_EQ(Keys(h).size(), 1u) << "exactly at the threshold the key drops";
  EXPECT_TRUE(v.zone->keyCreated);
  EXPECT_FLOAT_EQ(ProgressBar(h), 61);

  // 61 + 39 cuts the whole field, and twenty more frames below the threshold give a second key
  // every chance to appear.
  CutPoints(field, 39);
  h.Step(20);
  EXPECT_EQ(Keys(h).size(), 1u) << "once per visit, however far the cut goes";
  EXPECT_FLOAT_EQ(ProgressBar(h), 100);
}

TEST(ZoneController, KeyLiesOnARandomUncutPointOfTheFirstFullestField) {
  struct Case {
    int densityX[3];  // × 100 points each
    int cutFirst;     // points cut from the first field before the first frame
    int expectField;
  };
  // The last two rows tell uncut points from planted ones: by density alone field 0 would win
  // both, but after the cut it holds 4999 and 2999.
  const Case cases[] = {
      {{30, 50, 50}, 0, 1},     // 3000, 5000, 5000: the first of the two fullest
      {{50, 50, 50}, 0, 0},     // all equal: the first
      {{50, 50, 50}, 1, 1},     // 4999 loses to an uncut 5000
      {{50, 30, 50}, 2001, 2},  // 2999, 3000, 5000
  };
  for (const Case& c : cases) {
    GameHarness h(kStep);
    std::vector<GrassDrawer*> fields;
    const char* names[] = {"A", "B", "C"};
    // Ties go to the field made first, and the index here is the one expectField names. The
    // patches are 1 unit wide and 100 apart, so a point of one cannot pass for a point of another.
    for (int i = 0; i < 3; ++i) fields.push_back(&Field(h, names[i], c.densityX[i], 100, {100.0f * i, 0, 0}));
    CutPoints(*fields[0], c.cutFirst);
    // A share of 0 puts the threshold at the full total, 13000 of 13000 in the first row, so the
    // first step already drops the key.
    MakeVehicle(h, 0);  // due at once
    h.Step();
    auto keys = Keys(h);
    ASSERT_EQ(keys.size(), 1u) << "case " << c.expectField;
    SceneObject& key = keys[0]->Owner();
    GrassDrawer& chosen = *fields[c.expectField];
    // Back from world space to the field's own space, in which the list holds its points.
    Vector3 onGrass = key.Position() - kKeyOffset - chosen.Owner().Position();
    bool onUncutPoint = false;
    for (const Vector3& p : chosen.Lists().positions) onUncutPoint |= Vector3::Distance(p, onGrass) < 1e-4f;
    EXPECT_TRUE(onUncutPoint) << "field " << c.expectField << " was due; the key lies off its uncut points";
    // A quaternion and its negative are the same turn, so the dot product may come out near 1 or
    // -1.
    EXPECT_GT(std::fabs(Quaternion::Dot(key.Rotation(), Quaternion::Euler(0, 30, 0))), 0.9999f)
        << "the template's rotation";
  }
}

TEST(ZoneController, KeysDropAtRandomUncutPointsNotAtAFixedOne) {
  // Seeded, so the same drops every run: twenty keys over the 50 points left standing
  // once the first half of the list is cut.
  GameHarness h(kStep);
  auto& field = Field(h, "Grass", 10, 10);
  Vehicle v = MakeVehicle(h, 60);
  h.Step();
  CutPoints(field, 50);
  h.Step();
  ASSERT_TRUE(Keys(h).empty()) << "50 uncut: not yet due";
  std::vector<Vector3> uncut = field.Lists().positions, cut = field.Lists().positions2;
  std::vector<int> hits(uncut.size(), 0);
  // Called directly, GenerateKey is expected to lay a key each time. The threshold (50 uncut is
  // above 39) and the once-only rule have to stay with its caller, or fewer than twenty keys would
  // appear.
  for (int drop = 0; drop < 20; ++drop) v.zone->GenerateKey();
  auto keys = Keys(h);
  ASSERT_EQ(keys.size(), 20u);
  for (Items* key : keys) {
    Vector3 onGrass = key->Owner().Position() - kKeyOffset;
    int at = -1;
    for (size_t i = 0; i < uncut.size(); ++i)
      if (Vector3::Distance(uncut[i], onGrass) < 1e-4f) at = static_cast<int>(i);
    // Must come before the cast below, since -1 would turn into a huge index.
    ASSERT_GE(at, 0) << "a key lies off the uncut points";
    ++hits[static_cast<size_t>(at)];
    for (const Vector3& p : cut) ASSERT_GT(Vector3::Distance(p, onGrass), 1e-4f) << "a key on cut grass";
  }
  int distinct = 0;
  for (int n : hits) distinct += n > 0;
  // The expected number is 50 × (1 - 0.98^20), about 16.6. A fixed point would give 1, so a bound
  // of 10 leaves room for an unlucky seed.
  EXPECT_GE(distinct, 10) << "twenty uniform draws from 50 points meet about 17 of them";
}

TEST(ZoneController, NoKeyWhileTheVehicleCarriesOne) {
  struct Case {
    const char* what;
    bool carriesFromTheStart;
  };
  const Case cases[] = {{"carried into the scene", true}, {"picked up before the threshold", false}};
  for (const Case& c : cases) {
    GameHarness h(kStep);
    auto& field = Field(h, "Grass", 10, 10);
    Vehicle v = MakeVehicle(h, 60, c.carriesFromTheStart);
    h.Step();
    // A key carried in counts as created from the first frame. In the second case the flag is
    // still false, so it is findKey, set next, that must hold the drop back.
    EXPECT_EQ(v.zone->keyCreated, c.carriesFromTheStart) << c.what;
    v.character->findKey = true;
    CutPoints(field, 100);
    h.Step(10);
    EXPECT_TRUE(Keys(h).empty()) << c.what;
  }
}

TEST(ZoneController, ScenesWithNothingLeftToLayTheKeyOn) {
  // No grass at all: the threshold 0 is met from the start, but nothing was earned.
  {
    GameHarness h(kStep);
    Spawn(*Template::Load("hud").Value(), h.world());
    Vehicle v = MakeVehicle(h, 60);
    h.Step(20);
    EXPECT_EQ(v.zone->totalCountNum, 0);
    EXPECT_EQ(v.zone->countNeedFinaly, 0);
    EXPECT_TRUE(Keys(h).empty());
    EXPECT_EQ(v.zone->MaxLevelGrass(), nullptr);
  }
  // A share of 100 (or more): due when the last point is cut, laid on the field itself.
  for (float persent : {100.0f, 150.0f}) {
    GameHarness h(kStep);
    auto& field = Field(h, "Grass", 10, 10, {3, 0, 4});
    Vehicle v = MakeVehicle(h, persent);
    h.Step();
    CutPoints(field, 99);
    h.Step(5);
    EXPECT_TRUE(Keys(h).empty()) << persent << " %: one point still stands";
    CutPoints(field, 1);
    h.Step();
    auto keys = Keys(h);
    ASSERT_EQ(keys.size(), 1u) << persent << " %";
    // With no uncut point to choose, the key goes to the field's origin: (3, 0, 4) plus the offset
    // gives (3, 0.5, 4).
    EXPECT_EQ(keys[0]->Owner().Position(), Vector3(3, 0, 4) + kKeyOffset);
    EXPECT_TRUE(v.zone->keyCreated);
  }
}

TEST(ZoneController, PastTheThresholdAfterARestartTheUntakenKeyDropsAgain) {
  GameHarness h(kStep);
  auto build = [&] {
    auto& field = Field(h, "Grass", 10, 10);
    MakeVehicle(h, 60);
    return &field;
  };
  GrassDrawer* field = build();
  h.Step();
  CutPoints(*field, 70);
  h.Step();
  ASSERT_EQ(Keys(h).size(), 1u);
  h.Restart();
  field = build();
  EXPECT_EQ(field->number, 30) << "the cut was restored";
  // The threshold has to come from all 100 points, 39, for the 30 left to meet it. Worked out from
  // those 30 alone it would be about 12, and no key would drop.
  h.Step();
  EXPECT_EQ(Keys(h).size(), 1u);
}

TEST(ZoneController, MaxLevelGrassIsTheFirstOfTheHighest) {
  GameHarness h(kStep);
  Field(h, "L1", 1, 1, {0, 0, 0}, 1);
  // Two fields tie at level 4 and a lower one is made last, so picking the last of the highest or
  // the newest field would fail.
  auto& first4 = Field(h, "L4a", 1, 1, {10, 0, 0}, 4);
  Field(h, "L4b", 1, 1, {20, 0, 0}, 4);
  Field(h, "L2", 1, 1, {30, 0, 0}, 2);
  Vehicle v = MakeVehicle(h, 60);
  h.Step();
  EXPECT_EQ(v.zone->MaxLevelGrass(), &first4);
}

}  // namespace
}  // namespace platform::testing
