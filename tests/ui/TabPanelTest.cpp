// Tabs: the selected page brought to the front, the buttons' colours, an index outside
// the pages, and the first tab selected on enabling.
#include "ui/TabPanel.h"

#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "gamesupport/GameHarness.h"

namespace platform::testing {
namespace {

const Color kOn{0.2f, 0.6f, 1, 1}, kOff{0.3f, 0.3f, 0.3f, 1}, kTextOff{0.7f, 0.7f, 0.7f, 1};
const Color kWhite{1, 1, 1, 1};

// Builds the panel from unborn objects, because enabling it selects the first tab: the lists and
// colours have to be filled in before Awaken.
struct TabScene {
  explicit TabScene(GameHarness& h, int pages = 3) {
    SceneObject& root = h.world().CreateUnbornObject("Tabs");
    SceneObject& pagesRoot = h.world().CreateUnbornObject("Pages", &root);
    tabs = &root.Add<TabPanel>();
    tabs->btnActive = kOn;
    tabs->btnDeactive = kOff;
    tabs->textDeactiveColor = kTextOff;
    for (int i = 0; i < pages; ++i) {
      SceneObject& page = h.world().CreateUnbornObject("Page" + std::to_string(i), &pagesRoot);
      tabs->listTabs.push_back(&page.Add<ui::Rect>());
      SceneObject& btn = h.world().CreateUnbornObject("Btn" + std::to_string(i), &root);
      tabs->listBtns.push_back(&btn.Add<ui::Image>());
      // The labels are kept here and not given to the panel, which has to find them below its
      // buttons.
      labels.push_back(&h.world().CreateUnbornObject("Label", &btn).Add<ui::Text>());
    }
    parent = &pagesRoot;
    h.world().Awaken(root);
  }
  // Reads the pages from back to front by the last character of their names; the last child is in
  // front. This works for up to ten pages.
  std::string Order() const {
    std::string s;
    for (auto* c : parent->Children()) s += c->Name().back();
    return s;
  }
  // An index that matches no button, such as -1, expects all of them to be grey.
  void ExpectSelected(int index) const {
    for (size_t i = 0; i < labels.size(); ++i) {
      bool on = static_cast<int>(i) == index;
      EXPECT_EQ(tabs->listBtns[i]->color, on ? kOn : kOff) << "button " << i;
      EXPECT_EQ(labels[i]->color, on ? kWhite : kTextOff) << "label " << i;
    }
  }
  TabPanel* tabs;
  SceneObject* parent;
  std::vector<ui::Text*> labels;
};

TEST(TabPanel, SelectsTheFirstTabOnEnablingAndBringsEachClickedPageToTheFront) {
  GameHarness h;
  TabScene s(h);
  // Created as 0, 1, 2; selecting page 0 moves it to the end.
  EXPECT_EQ(s.Order(), "120");
  s.ExpectSelected(0);
  struct Case {
    int index;
    const char* order;
  };
  // Each click moves one page to the end and keeps the others in order: "120" becomes "201", a
  // repeated click changes nothing, then "210" and "102".
  for (auto c : {Case{1, "201"}, Case{1, "201"}, Case{0, "210"}, Case{2, "102"}}) {
    s.tabs->OnTabBtnClick(c.index);
    EXPECT_EQ(s.Order(), c.order) << c.index;
    s.ExpectSelected(c.index);
    for (auto* page : s.parent->Children()) EXPECT_TRUE(page->ActiveSelf()) << "pages are never hidden";
  }
  s.tabs->Owner().SetActive(false);
  // A click while the panel is off is not remembered: enabling selects the first tab again.
  s.tabs->OnTabBtnClick(2);
  s.tabs->Owner().SetActive(true);
  s.ExpectSelected(0);
  EXPECT_EQ(s.Order(), "120");
}

TEST(TabPanel, AnIndexOutsideThePagesLogsAndLeavesThePagesButGreysEveryButton) {
  // 3 is the first index past the three pages, 5 lies further out and -1 below them.
  for (int bad : {5, 3, -1}) {
    SCOPED_TRACE(bad);
    GameHarness h;
    TabScene s(h);
    // Starting from tab 2 gives an order other than the initial one, so a fall back to the first
    // tab would be seen.
    s.tabs->OnTabBtnClick(2);
    h.log().Clear();
    s.tabs->OnTabBtnClick(bad);
    EXPECT_TRUE(h.log().Contains("Error tab index"));
    EXPECT_EQ(s.Order(), "102");
    s.ExpectSelected(-1);
  }
}

TEST(TabPanel, AnEmptyPanelSelectsNothingAndLogsNothing) {
  GameHarness h;
  // Enabling would select tab 0, which an empty list does not have; that case must stay silent.
  TabScene s(h, 0);
  EXPECT_FALSE(h.log().Contains("Error tab index"));
}

}  // namespace
}  // namespace platform::testing
