#include "platform/ui/UiSystem.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiProjection.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

namespace {

constexpr int kMouse = -1;

template <class T>
void AddOnce(std::vector<T*>& v, T* p) {
  if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}

// Insertion sort: stable like std::stable_sort, without the scratch buffer it allocates on
// every call (this runs each frame, and the lists are short).
template <class T, class Less>
void StableSort(std::vector<T*>& v, Less less) {
  for (size_t i = 1; i < v.size(); ++i)
    for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

// The first button, slider or joystick from `o` up to its canvas: the part a press on
// `o` operates.
Widget* HandlerAbove(SceneObject* o) {
  for (; o; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      if (c->IsBeingDestroyed() || !c->Enabled()) continue;
      if (auto* b = Component::As<Button>(c.get())) return b;
      if (auto* s = dynamic_cast<Slider*>(c.get())) return s;
      if (auto* j = dynamic_cast<Joystick*>(c.get())) return j;
    }
    if (o->Get<Canvas>()) break;
  }
  return nullptr;
}

void SetSlider(Slider& s, Vector2 at) {
  ScreenBox b = s.Box();
  if (b.width > 0) s.SetNormalizedValue((at.x - b.x) / b.width);
}

}  // namespace

UiSystem* UiSystem::Of(World& world) { return world.System<UiSystem>(); }

Button* UiSystem::FocusedButton() const {
  // Disabling a button clears its own flag: shown again, it has to be focused again.
  Button* b = focused_.Get();
  return b && b->focused_ ? b : nullptr;
}

void UiSystem::Join(Canvas& c) {
  AddOnce(canvases_, &c);
  joinedWorld_ = &c.GetWorld();
  walkStale_ = true;
}
void UiSystem::Leave(Canvas& c) {
  std::erase(canvases_, &c);
  walkStale_ = true;
}
void UiSystem::Join(Widget& w) {
  AddOnce(widgets_, &w);
  joinedWorld_ = &w.GetWorld();
  walkStale_ = true;
}
void UiSystem::Leave(Widget& w) {
  std::erase(widgets_, &w);
  walkStale_ = true;
}

void UiSystem::WalkFrom(const SceneObject& o, int parent) {
  if (!o.ActiveInHierarchy() || o.IsBeingDestroyed()) return;
  Node n{&o, nullptr, nullptr, o.Get<Button>(), parent, static_cast<uint32_t>(walkedWidgets_.size()), 0};
  n.canvas = o.Get<Canvas>();
  if (!n.canvas) n.rect = o.Get<Rect>();
  for (const auto& c : o.Components())
    if (auto* w = Component::As<Widget>(c.get())) walkedWidgets_.push_back(w);
  n.endWidget = static_cast<uint32_t>(walkedWidgets_.size());
  const int self = static_cast<int>(walked_.size());
  walked_.push_back(n);
  for (const SceneObject* child : o.Children())
    if (!child->Get<Canvas>()) WalkFrom(*child, self);  // a nested canvas draws as its own root
}

void UiSystem::Walk() {
  walked_.clear();
  walkedWidgets_.clear();
  walkedFree_.clear();
  for (Canvas* c : sorted_) WalkFrom(c->Owner(), -1);
  for (Widget* w : widgets_)
    if (!w->Owner().FindInParents<Canvas>()) walkedFree_.push_back(w);
  walkedCanvases_ = sorted_;
  walkedVersion_ = joinedWorld_ ? joinedWorld_->HierarchyVersion() : 0;
  walkStale_ = false;
}

void UiSystem::Collect() {
  items_.clear();
  sorted_.assign(canvases_.begin(), canvases_.end());
  StableSort(sorted_, [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  if (walkStale_ || sorted_ != walkedCanvases_ || (joinedWorld_ && joinedWorld_->HierarchyVersion() != walkedVersion_)) Walk();

  nodeAt_.resize(walked_.size());
  nodeTint_.resize(walked_.size());
  for (size_t i = 0; i < walked_.size(); ++i) {
    const Node& n = walked_[i];
    const bool root = n.parent < 0;
    const auto parent = static_cast<size_t>(n.parent);
    Placement at = UiLayout::Inside(root ? UiLayout::Screen(1.0f) : nodeAt_[parent], *n.object, n.canvas, n.rect);
    Color tint = root ? Color::White() : nodeTint_[parent];
    if (n.button && n.button->Enabled()) tint = Tinted(tint, n.button->CurrentTint());
    for (uint32_t k = n.firstWidget; k < n.endWidget; ++k) {
      Widget* w = walkedWidgets_[k];
      if (w->IsActiveAndEnabled() && !w->InWorld()) items_.push_back({w, at, tint});
    }
    nodeAt_[i] = at;
    nodeTint_[i] = tint;
  }
  for (Widget* w : walkedFree_)
    if (!w->InWorld()) items_.push_back({w, w->Layout(), Color::White()});
}

const std::vector<UiSystem::Item>& UiSystem::Layout() {
  Collect();
  return items_;
}

Widget* UiSystem::HitTest(Vector2 screen) {
  // The last collected list may hold widgets freed since (a scene load at the end of the
  // frame runs after the overlay).
  Collect();
  return Topmost(screen);
}

Widget* UiSystem::Topmost(Vector2 screen) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->widget->BlocksPointer() && it->at.box.Contains(screen)) return it->widget;
  return nullptr;
}

void UiSystem::Press(int id, Vector2 at) {
  Widget* hit = Topmost(at);
  if (!hit) return;
  Widget* handler = HandlerAbove(&hit->Owner());
  if (auto* b = dynamic_cast<Button*>(handler)) {
    if (!b->interactable) return;
    b->pressed_ = true;
    captures_.push_back({id, Grab::Button, Ref<Widget>(b)});
  } else if (auto* s = dynamic_cast<Slider*>(handler)) {
    if (!s->interactable) return;
    SetSlider(*s, at);
    captures_.push_back({id, Grab::Slider, Ref<Widget>(s)});
  } else if (auto* j = dynamic_cast<Joystick*>(handler)) {
    if (j->IsDragging()) return;  // one finger steers
    j->BeginDrag(id, at, j->Layout().unitScale.y);
    captures_.push_back({id, Grab::Joystick, Ref<Widget>(j)});
  }
}

void UiSystem::Pointer(int id, Vector2 at, bool pressed, bool held, bool released) {
  if (pressed) Press(id, at);
  bool clicked = false;
  for (size_t i = 0; i < captures_.size();) {
    Capture& c = captures_[i];
    if (c.pointer != id) {
      ++i;
      continue;
    }
    Widget* w = c.target.Get();
    bool live = w && w->IsActiveAndEnabled();
    // A bar locked mid-drag lets go of the pointer (a button only refuses the click).
    if (live && c.kind == Grab::Slider && !static_cast<Slider*>(w)->interactable) live = false;
    if (live && (held || released)) {
      switch (c.kind) {
        case Grab::Button: {
          auto* b = static_cast<Button*>(w);
          bool over = b->Box().Contains(at);
          b->pressed_ = held && over;
          if (released && over) clicked = b->Click() || clicked;
          break;
        }
        case Grab::Slider:
          SetSlider(*static_cast<Slider*>(w), at);
          break;
        case Grab::Joystick: {
          auto* j = static_cast<Joystick*>(w);
          if (held) j->DragTo(at);
          if (released) j->EndDrag();
          break;
        }
      }
    }
    if (!live || released) {
      if (live && c.kind == Grab::Button) static_cast<Button*>(w)->pressed_ = false;
      captures_.erase(captures_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // A click may have shown, hidden or moved widgets: later pointers see the new layout.
  if (clicked) Collect();
}

void UiSystem::Hover(Vector2 at, bool mouseHeld) {
  if (Button* b = hovered_.Get()) b->hovered_ = false;
  hovered_ = nullptr;
  if (mouseHeld) return;
  Widget* hit = Topmost(at);
  if (auto* b = dynamic_cast<Button*>(hit ? HandlerAbove(&hit->Owner()) : nullptr)) {
    b->hovered_ = true;
    hovered_ = b;
  }
}

// Touches come as a list of fingers with began/ended marks that may linger for more than
// a frame; each finger presses once and releases once.
void UiSystem::Touches() {
  auto has = [](const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); };
  const auto& touches = Input::Touches();
  touchesNow_.clear();
  for (const Touch& t : touches) {
    bool was = has(touchesHeld_, t.id);
    if (t.ended) {
      if (has(touchesEnded_, t.id)) continue;
      touchesEnded_.push_back(t.id);
      // A tap that began and ended within one frame still presses and releases.
      if (!was) Pointer(t.id, t.downAt.value_or(t.position), true, false, false);
      Pointer(t.id, t.position, false, false, true);
      continue;
    }
    std::erase(touchesEnded_, t.id);  // the id is in use again by a new finger
    if (!was && t.downAt) {
      Pointer(t.id, *t.downAt, true, true, false);
      Pointer(t.id, t.position, false, true, false);
    } else {
      Pointer(t.id, t.position, !was, true, false);
    }
    touchesNow_.push_back(t.id);
  }
  for (int id : touchesHeld_) {
    bool listed = false;
    for (const Touch& t : touches) listed = listed || t.id == id;
    if (!listed) Pointer(id, {}, false, false, true);  // gone without an end
  }
  std::erase_if(touchesEnded_, [&](int id) {
    for (const Touch& t : touches)
      if (t.id == id) return false;
    return true;
  });
  touchesHeld_.swap(touchesNow_);
}

void UiSystem::Keys() {
  // By press counts, not by held states: a key that went down and up again between two
  // frames still acts once, and a held key only once.
  auto edge = [](const char* key, uint64_t& seen) {
    uint64_t presses = Input::KeyPresses(key);
    bool down = presses != seen;
    seen = presses;
    return down;
  };
  if (edge("escape", escapePresses_)) {
    if (Button* f = FocusedButton()) f->focused_ = false;
    focused_ = nullptr;
  }
  if (edge("tab", tabPresses_)) {
    std::vector<Button*> order;
    for (const Item& it : items_)
      if (auto* b = dynamic_cast<Button*>(it.widget); b && b->interactable) order.push_back(b);
    Button* current = FocusedButton();
    if (current) current->focused_ = false;
    focused_ = nullptr;
    if (!order.empty()) {
      auto at = std::find(order.begin(), order.end(), current);
      Button* next = at == order.end() || at + 1 == order.end() ? order.front() : *(at + 1);
      next->focused_ = true;
      focused_ = next;
    }
  }
  bool enter = edge("return", returnPresses_);
  bool space = edge("space", spacePresses_);
  if (Button* f = FocusedButton(); f && (enter || space)) f->Click();
}

void UiSystem::OnInput() {
  UiFonts::EnsureLoaded();
  Collect();

  // Every press and release of the frame in turn, where each happened: at 10 frames a
  // second most taps begin and end between two frames, and the held state alone would
  // show neither. Sequence numbers keep a list that nobody cleared from clicking twice.
  for (const PointerEvent& e : Input::PointerEvents()) {
    if (e.sequence <= pointerEventsSeen_) continue;
    pointerEventsSeen_ = e.sequence;
    if (e.down == mouseHeld_) continue;  // its partner went by unseen
    Pointer(kMouse, e.position, e.down, e.down, !e.down);
    mouseHeld_ = e.down;
  }
  // Then where the pointer is now (a drag goes on). A held state that changed with no
  // event seen (Input reset, or a frame's list cleared before this ran) still gives its edge.
  bool mouse = Input::PointerHeld();
  Vector2 pointer = Input::PointerPosition();
  Pointer(kMouse, pointer, mouse && !mouseHeld_, mouse, !mouse && mouseHeld_);
  mouseHeld_ = mouse;
  Hover(pointer, mouse);

  Touches();

  Keys();
}

void UiSystem::OnOverlay() {
  lastDrawn_ = 0;
  ImGuiContext* ctx = ImGui::GetCurrentContext();
  if (!ctx || !ctx->WithinFrameScope) return;
  UiPainter painter(ImGui::GetBackgroundDrawList());

  // World labels under the screen UI, far ones first so near ones read on top.
  // Each label's depth is projected once: the sort compares many pairs, and a sale puts
  // a hundred price labels in the air at once.
  world_.clear();
  for (Widget* w : widgets_)
    if (w->InWorld()) {
      // Off the screen (behind the camera, or no camera filming): nothing to draw.
      if (auto p = UiProjection::WorldToScreen(w->Owner().Position(), w->WorldCamera())) world_.push_back({p->depth, w});
    }
  for (size_t i = 1; i < world_.size(); ++i)
    for (size_t j = i; j > 0 && world_[j].depth > world_[j - 1].depth; --j) std::swap(world_[j], world_[j - 1]);
  for (const DepthWidget& d : world_) {
    d.widget->Draw(painter, {}, Color::White());
    ++lastDrawn_;
  }

  Collect();
  for (const Item& it : items_) {
    it.widget->Draw(painter, it.at, it.tint);
    ++lastDrawn_;
  }
  if (Button* f = FocusedButton(); f && f->IsActiveAndEnabled()) {
    ScreenBox b = f->Box();
    float pad = 4;
    painter.StrokeRect({b.x - pad, b.y - pad, b.width + 2 * pad, b.height + 2 * pad}, {1, 0.9f, 0.3f, 0.9f}, 8, 3);
  }
}

}  // namespace platform::ui
