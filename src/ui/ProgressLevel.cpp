#include "ui/ProgressLevel.h"

void ProgressLevel::SetupSlider(int) {}
void ProgressLevel::UpdateSlider(int) {}
void ProgressLevel::Describe(platform::Fields&) {}
