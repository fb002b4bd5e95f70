// What the screen UI costs a frame outside drawing: the widget list laid out as the input
// slot, the overlay and a hit test ask for it, over a HUD-sized tree (a canvas of panels,
// each with a button, an image and a few labels) and a second, hidden menu canvas; and
// what a component lookup by type costs on an object of several components.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace platform;

ui::Rect& Placed(SceneObject& o, float x, float y, float w, float h) {
  auto& r = o.Add<ui::Rect>();
  r.anchorMin = r.anchorMax = {0, 0};
  r.pivot = {0, 0};
  r.anchoredPosition = {x, y};
  r.sizeDelta = {w, h};
  return r;
}

void BuildCanvas(World& world, const char* name, int panels) {
  SceneObject& root = world.CreateObject(name);
  auto& canvas = root.Add<ui::Canvas>();
  canvas.referenceResolution = {1280, 720};
  for (int p = 0; p < panels; ++p) {
    SceneObject& panel = world.CreateObject("Panel", &root);
    Placed(panel, static_cast<float>(p % 8) * 150, static_cast<float>(p / 8) * 120, 140, 110);
    panel.Add<ui::Image>();
    SceneObject& button = world.CreateObject("Button", &panel);
    Placed(button, 10, 10, 120, 40);
    button.Add<ui::Image>();
    button.Add<ui::Button>();
    SceneObject& label = world.CreateObject("Label", &button);
    Placed(label, 0, 0, 120, 40);
    label.Add<ui::Text>().text = "Buy";
    for (int i = 0; i < 3; ++i) {
      SceneObject& t = world.CreateObject("Info", &panel);
      Placed(t, 10, 60 + static_cast<float>(i) * 15, 120, 14);
      t.Add<ui::Text>().text = "0";
    }
  }
}

// One frame's asks: the input slot, the overlay and one hit test between frames.
void BM_UiCollectAndHitTest(benchmark::State& state) {
  World world;
  world.MakeCurrent();
  Screen::SetSize(1280, 720);
  world.AddSystem(std::make_unique<ui::UiSystem>());
  auto* ui = world.System<ui::UiSystem>();
  BuildCanvas(world, "Hud", static_cast<int>(state.range(0)));
  BuildCanvas(world, "Menu", static_cast<int>(state.range(0)));
  world.FindByPath("Menu")->SetActive(false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ui->Layout().size());
    benchmark::DoNotOptimize(ui->Layout().size());
    benchmark::DoNotOptimize(ui->HitTest({75, 690}));
  }
  state.counters["widgets"] = static_cast<double>(ui->Layout().size());
  world.DestroyAll();
}
BENCHMARK(BM_UiCollectAndHitTest)->Arg(8)->Arg(32);

// Get<T> on an object of six components: the last one, a base class of one, and a type
// it does not have.
void BM_GetComponent(benchmark::State& state) {
  World world;
  world.MakeCurrent();
  SceneObject& o = world.CreateObject("o");
  Placed(o, 0, 0, 10, 10);
  o.Add<ui::Image>();
  o.Add<ui::Text>();
  o.Add<ui::Image>();
  o.Add<ui::Text>();
  o.Add<ui::Button>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(o.Get<ui::Button>());
    benchmark::DoNotOptimize(o.Get<ui::Widget>());
    benchmark::DoNotOptimize(o.Get<ui::Canvas>());
  }
  world.DestroyAll();
}
BENCHMARK(BM_GetComponent);

}  // namespace

BENCHMARK_MAIN();
