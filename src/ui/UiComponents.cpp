#include "ui/UiComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/UIManager.h"

using platform::ComponentRegistry;

void UiComponents::Register() { ComponentRegistry::Register<UIManager>("UIManager"); }
