// The settings panel of the HUD: its choices reach the sound and the grass, are kept in
// the preference store, and come back at the next start.
#include "ui/SettingsPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "collection/CollectionRoom.h"
#include "gamesupport/GameHarness.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Spawn.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "ui/UIManager.h"

namespace platform::testing {
namespace {

// Works the settings panel of the spawned hud template and checks the places where a choice must
// arrive: the audio or render system, the preference store and the panel's own label and button
// colours. SpawnHud runs no frame, which lets a test tell what is applied at creation from what
// needs a step. ButtonAt finds a button by its path, and a test then clicks it. After Restart the
// system pointers have to be fetched again, while the stored preferences remain. Two tests write
// preferences directly and call SettingsPanel::ApplySaved without any HUD.
SceneObject& SpawnHud(World& world) {
  auto tpl = Template::Load("hud");
  EXPECT_TRUE(tpl) << tpl.Error();
  return Spawn(*tpl.Value(), world);
}

// The two expectations tell a path that leads nowhere from an object that has no button on it.
ui::Button& ButtonAt(World& world, const std::string& path) {
  SceneObject* o = world.FindByPath(path);
  EXPECT_TRUE(o) << path;
  auto* b = o ? o->Get<ui::Button>() : nullptr;
  EXPECT_TRUE(b) << path;
  return *b;
}

TEST(SettingsPanel, ChoicesApplyAtOnceArePersistedAndComeBackAtTheNextStart) {
  GameHarness h;
  SpawnHud(h.world());
  h.Step();
  auto* audio = AudioSystem::Of(h.world());
  auto* render = h.world().System<RenderSystem>();
  ASSERT_TRUE(audio && render);
  EXPECT_FALSE(audio->Muted()) << "sound is on until the player turns it off";
  EXPECT_TRUE(render->IsAutoQuality()) << "a quality never chosen leaves the start-up one: automatic";
  // Creating the HUD must not store the default, so that a missing key keeps meaning that the
  // player has not chosen.
  EXPECT_FALSE(Preferences::HasKey(SettingsPanel::kSoundKey));

  // Through the gear and the panel's buttons, as a player would.
  SceneObject* panel = h.world().FindByPath("HUD/Menu/Settings Panel");
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->ActiveSelf());
  ASSERT_TRUE(ButtonAt(h.world(), "HUD/Menu/Settings").Click());
  EXPECT_TRUE(panel->ActiveSelf());
  ASSERT_TRUE(ButtonAt(h.world(), "HUD/Menu/Settings Panel/Sound/Toggle").Click());
  ASSERT_TRUE(ButtonAt(h.world(), "HUD/Menu/Settings Panel/Grass/Low").Click());
  EXPECT_TRUE(audio->Muted());
  EXPECT_EQ(render->Quality(), GrassQuality::Low);
  EXPECT_FALSE(render->IsAutoQuality()) << "a manual choice ends the automatic one";
  EXPECT_EQ(h.world().FindByPath("HUD/Menu/Settings Panel/Sound/Toggle/Label")->Get<ui::Text>()->text, "OFF");
  // The fallback of -1 tells a missing key from a stored 0, which is the value both for sound off
  // and for Low.
  EXPECT_EQ(Preferences::GetInt(SettingsPanel::kSoundKey, -1), 0);
  EXPECT_EQ(Preferences::GetInt(SettingsPanel::kGrassQualityKey, -1), 0);
  auto* manager = h.world().FindByPath("HUD")->Get<UIManager>();
  const float before = manager->timeLevelSeconds;
  h.StepSeconds(0.5f);
  EXPECT_NEAR(manager->timeLevelSeconds - before, 0.5f, 0.02f) << "the level goes on behind the open panel";
  ASSERT_TRUE(ButtonAt(h.world(), "HUD/Menu/Settings Panel/Close").Click());
  EXPECT_FALSE(panel->ActiveSelf());

  // A restart: fresh systems (sound on, Medium grass) until the HUD is created.
  h.Restart();
  audio = AudioSystem::Of(h.world());
  render = h.world().System<RenderSystem>();
  EXPECT_FALSE(audio->Muted());
  SpawnHud(h.world());
  EXPECT_TRUE(audio->Muted()) << "applied when the HUD is created, before the first frame";
  EXPECT_EQ(render->Quality(), GrassQuality::Low);
  h.Step();
  ButtonAt(h.world(), "HUD/Menu/Settings").Click();
  EXPECT_EQ(h.world().FindByPath("HUD/Menu/Settings Panel/Sound/Toggle/Label")->Get<ui::Text>()->text, "OFF");
  // The restored state is muted, so this one press turns the sound on again. High on the next line
  // is stored as 2.
  ButtonAt(h.world(), "HUD/Menu/Settings Panel/Sound/Toggle").Click();
  ButtonAt(h.world(), "HUD/Menu/Settings Panel/Grass/High").Click();
  EXPECT_FALSE(audio->Muted());
  EXPECT_EQ(render->Quality(), GrassQuality::High);
  EXPECT_EQ(Preferences::GetInt(SettingsPanel::kGrassQualityKey, -1), 2);

  // Back to Auto, the button lit, and Auto again at the next start.
  ASSERT_TRUE(ButtonAt(h.world(), "HUD/Menu/Settings Panel/Grass/Auto").Click());
  EXPECT_TRUE(render->IsAutoQuality());
  EXPECT_EQ(Preferences::GetInt(SettingsPanel::kGrassQualityKey, -1), SettingsPanel::kAutoQuality);
  auto* settings = h.world().FindByPath("HUD")->Get<SettingsPanel>();
  ASSERT_EQ(settings->qualityButtons.size(), 4u);
  // Index 3 belongs to Auto, which was just pressed, and index 2 to High, the choice before it, so
  // the highlight has to move from one to the other.
  EXPECT_EQ(settings->qualityButtons[3]->color, settings->selectedColor);
  EXPECT_EQ(settings->qualityButtons[2]->color, settings->normalColor);
  h.Restart();
  render = h.world().System<RenderSystem>();
  // Without this, a render system that starts out automatic would pass the check below even if the
  // stored choice were not read.
  render->SetQuality(GrassQuality::Medium);  // a machine that starts on a manual choice
  SpawnHud(h.world());
  EXPECT_TRUE(render->IsAutoQuality());
}

// What older versions stored keeps its meaning: 0, 1 and 2 are the manual choices.
TEST(SettingsPanel, StoredManualChoicesKeepTheirMeaning) {
  GameHarness h;
  auto* render = h.world().System<RenderSystem>();
  for (int stored : {0, 1, 2}) {
    // Back to automatic in each round, so that the manual choice left by the previous value cannot
    // satisfy the checks.
    render->SetAutoQuality(true);
    Preferences::SetInt(SettingsPanel::kGrassQualityKey, stored);
    SettingsPanel::ApplySaved(h.world());
    EXPECT_FALSE(render->IsAutoQuality()) << stored;
    // The stored number is cast straight to the enum, so the enumerators' values are part of the
    // storage format and must not be renumbered.
    EXPECT_EQ(render->Quality(), static_cast<GrassQuality>(stored));
  }
}

TEST(SettingsPanel, AnOpenPanelHidesWithTheMenuWhileTheCollectionRoomIsShown) {
  GameHarness h;
  SpawnHud(h.world());
  // The collection button hides the menu only when a room exists, so the room is needed for the
  // click below to do anything.
  h.MakeWith<CollectionRoom>("Room");
  h.Step();
  SceneObject* panel = h.world().FindByPath("HUD/Menu/Settings Panel");
  ButtonAt(h.world(), "HUD/Menu/Settings").Click();
  ASSERT_TRUE(panel->ActiveInHierarchy());
  ButtonAt(h.world(), "HUD/Menu/Collection").Click();
  // The question is asked of the hierarchy because the panel goes out of sight with its parent
  // menu. Its own flag stays set, and that brings it back with the menu.
  EXPECT_FALSE(panel->ActiveInHierarchy());
  h.world().FindByPath("HUD")->Get<UIManager>()->OnShowCollection(false);
  EXPECT_TRUE(panel->ActiveInHierarchy()) << "back as it was left";
}

TEST(SettingsPanel, StoredValuesOutsideTheChoicesChangeNothing) {
  GameHarness h;
  auto* render = h.world().System<RenderSystem>();
  // Choosing High by hand also ends the automatic quality, so a rejected value that changed either
  // of the two would be noticed.
  render->SetQuality(GrassQuality::High);
  for (int stored : {-1, 4, 99}) {
    Preferences::SetInt(SettingsPanel::kGrassQualityKey, stored);
    SettingsPanel::ApplySaved(h.world());
    EXPECT_EQ(render->Quality(), GrassQuality::High) << stored;
    EXPECT_FALSE(render->IsAutoQuality()) << stored;
  }
  Preferences::SetInt(SettingsPanel::kSoundKey, 7);
  SettingsPanel::ApplySaved(h.world());
  EXPECT_FALSE(AudioSystem::Of(h.world())->Muted()) << "any non-zero value is on";
}

TEST(SettingsPanel, ATouchOnTheGearOpensThePanelAndTheStickBehindItDoesNotMove) {
  GameHarness h;
  Screen::SetSize(720, 1280);
  SpawnHud(h.world());
  h.StepSeconds(2.5f);  // the fader has gone and no longer takes presses
  auto* ui = ui::UiSystem::Of(h.world());
  ui::ScreenBox gear = ui::UiLayout::Of(*h.world().FindByPath("HUD/Menu/Settings")).box;
  Vector2 at{gear.x + gear.width / 2, gear.y + gear.height / 2};
  EXPECT_EQ(ui->HitTest(at), h.world().FindByPath("HUD/Menu/Settings")->Get<ui::Button>());
  // The touch begins in one frame and ends in the next, at the same point, and the pair makes a
  // click. The empty list afterwards lifts the finger for the rest of the test.
  Input::SetTouches({{1, at, true, false}});
  h.Step();
  Input::SetTouches({{1, at, false, true}});
  h.Step();
  Input::SetTouches({});
  EXPECT_TRUE(h.world().FindByPath("HUD/Menu/Settings Panel")->ActiveSelf());
  // A press on the panel's background lands on the panel, not on the stick below it.
  ui::ScreenBox p = ui::UiLayout::Of(*h.world().FindByPath("HUD/Menu/Settings Panel")).box;
  // Screen y grows downwards, so this point is 8 px in from the panel's left and bottom edges,
  // where no control of the panel is hit.
  ui::Widget* hit = ui->HitTest({p.x + 8, p.y + p.height - 8});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->Owner(), h.world().FindByPath("HUD/Menu/Settings Panel"));

  // A click quicker than a frame on the panel's close button closes it.
  ui::ScreenBox close = ui::UiLayout::Of(*h.world().FindByPath("HUD/Menu/Settings Panel/Close")).box;
  Vector2 x{close.x + close.width / 2, close.y + close.height / 2};
  // Press and release both arrive before the next Step, so that single frame has to make a click
  // out of the two.
  Input::SetPointer(x, true);
  Input::SetPointer(x, false);
  h.Step();
  EXPECT_FALSE(h.world().FindByPath("HUD/Menu/Settings Panel")->ActiveSelf());
  EXPECT_FALSE(h.world().FindByPath("HUD/Menu/Joystick")->Get<ui::Joystick>()->IsDragging());
}

}  // namespace
}  // namespace platform::testing
