/*
 * Connects the UI to the rest of the platform in two separate steps. Install gives one world its
 * UiSystem, which canvases and widgets then join. Register touches no world: it enters the
 * component types under their names, then the actions that a button's click binding can name, with
 * the binding carrying the argument.
 */
#include "platform/ui/UiModule.h"

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClickActions.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/WorldMarker.h"

namespace platform {

// The world takes ownership of the system; UiSystem::Of later finds it there by type.
void UiModule::Install(World& world) { world.AddSystem(std::make_unique<ui::UiSystem>()); }

void UiModule::Register() {
  using namespace ui;
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<Rect>("Rect");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<Joystick>("Joystick");
  ComponentRegistry::Register<WorldMarker>("WorldMarker");
  SpriteLibrary::RegisterResolver();

  // What a scene's buttons can do with platform parts alone.
  ClickActions::Register("SceneObject", "SetActive",
                         [](SceneObject& o, Component*, const ClickBinding& b) { o.SetActive(b.boolArg); });
  // Flips the object's own flag, not its state in the hierarchy: under an inactive parent the flag
  // still changes, but the object stays hidden until the parent is active.
  ClickActions::Register("SceneObject", "ToggleActive",
                         [](SceneObject& o, Component*, const ClickBinding&) { o.SetActive(!o.ActiveSelf()); });
  ClickActions::Register<AudioSource>("Play", [](AudioSource& s, const ClickBinding&) { s.Play(); });
  ClickActions::Register<AudioSource>("Stop", [](AudioSource& s, const ClickBinding&) { s.Stop(); });
  ClickActions::Register<ParticleSystem>("Play", [](ParticleSystem& p, const ClickBinding&) { p.Play(); });
  // The argument goes to SetValue unscaled, unlike a drag, which passes a 0 to 1 share of the bar
  // to SetNormalizedValue.
  ClickActions::Register<Slider>("SetValue", [](Slider& s, const ClickBinding& b) { s.SetValue(b.floatArg); });
  ClickActions::Register<Text>("SetText", [](Text& t, const ClickBinding& b) { t.SetText(b.stringArg); });
}

}  // namespace platform
