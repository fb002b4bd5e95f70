#pragma once
// The pages of a tabbed panel: the selected page is brought in front of its siblings
// (pages are never hidden) and the tab buttons take the selected or the other colours.
// The first tab is selected each time the panel is enabled.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"

class TabPanel : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::ui::Rect>> listTabs;
  // Each button's first child carries its text label.
  std::vector<platform::Ref<platform::ui::Image>> listBtns;
  platform::Color btnActive{0, 0, 0, 0};
  platform::Color btnDeactive{0, 0, 0, 0};
  platform::Color textDeactiveColor{0, 0, 0, 0};

  // An index outside the pages logs "Error tab index" and leaves the pages as they are;
  // the buttons are coloured in either case.
  void OnTabBtnClick(int index);

  void Describe(platform::Fields& f) override;

 protected:
  void OnEnable() override;
};
