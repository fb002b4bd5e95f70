#pragma once
// Shows a component's described fields as ImGui widgets and writes edits straight back
// (the inspector edits while the game plays). Call inside an open ImGui window.

namespace platform {

class Component;

// True when a widget changed one of the component's fields.
bool ShowComponentFields(Component& component);

}  // namespace platform
