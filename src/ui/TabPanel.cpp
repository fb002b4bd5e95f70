/*
 * Selects a page by reordering it among its siblings, then repaints every button against the same
 * index.
 */
#include "ui/TabPanel.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

using namespace platform;

void TabPanel::Describe(Fields& f) {
  f.Field("listTabs", listTabs);
  f.Field("listBtns", listBtns);
  f.Field("btnActive", btnActive);
  f.Field("btnDeactive", btnDeactive);
  f.Field("textDeactiveColor", textDeactiveColor);
}

void TabPanel::OnEnable() {
  if (!listTabs.empty()) OnTabBtnClick(0);
}

void TabPanel::OnTabBtnClick(int index) {
  if (index < 0 || index >= static_cast<int>(listTabs.size())) {
    Log::Error("Error tab index");
  } else if (listTabs[static_cast<size_t>(index)]) {
    // Later siblings draw over earlier ones, so the last one covers the other pages.
    listTabs[static_cast<size_t>(index)]->Owner().SetAsLastSibling();
  }
  for (size_t i = 0; i < listBtns.size(); ++i) {
    ui::Image* btn = listBtns[i].Get();
    if (!btn) continue;
    // An index of -1 matches no button, so all take the unselected colours.
    bool selected = static_cast<int>(i) == index;
    btn->color = selected ? btnActive : btnDeactive;
    const auto& children = btn->Owner().Children();
    // A button without children still gets its own colour; only the label step is skipped.
    if (children.empty()) continue;
    if (auto* label = children.front()->Get<ui::Text>()) label->color = selected ? Color(1, 1, 1, 1) : textDeactiveColor;
  }
}
