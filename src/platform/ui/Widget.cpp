/*
 * Keeps a widget joined to its world's UI system while enabled; without one, nothing happens.
 */
#include "platform/ui/Widget.h"

#include "platform/ui/UiSystem.h"

namespace platform::ui {

void Widget::OnEnable() {
  if (auto* ui = UiSystem::Of(GetWorld())) ui->Join(*this);
}

void Widget::OnDisable() {
  if (auto* ui = UiSystem::Of(GetWorld())) ui->Leave(*this);
}

}  // namespace platform::ui
