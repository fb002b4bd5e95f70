#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace platform::testing {
namespace {

std::vector<std::string> gEnded;

struct Counter {
  int value = 0;
  ~Counter() { gEnded.push_back("Counter"); }
};
struct Cache {
  int released = 0;
  void ReleaseGraphics() { ++released; }
  ~Cache() { gEnded.push_back("Cache"); }
};
struct OtherCache {
  int released = 0;
  void ReleaseGraphics() {
    ++released;
    gEnded.push_back("OtherCache released");
  }
};

TEST(Runtime, EachHoldsItsOwnStatesAndEndsThemNewestFirst) {
  Runtime outer;
  outer.Get<Counter>().value = 7;
  gEnded.clear();
  {
    Runtime inner;
    EXPECT_EQ(&Runtime::Current(), &inner);
    EXPECT_EQ(inner.Get<Counter>().value, 0) << "a new Runtime starts from the defaults";
    inner.Get<Counter>().value = 3;
    inner.Get<Cache>();
  }
  EXPECT_EQ(gEnded, (std::vector<std::string>{"Cache", "Counter"}));
  EXPECT_EQ(&Runtime::Current(), &outer);
  EXPECT_EQ(outer.Get<Counter>().value, 7) << "the outer one's state is untouched by the inner one";
}

// A state whose destructor reaches for one that has already ended gets a new one, which
// ends in turn; never the one that was freed.
struct Later {
  int value = 0;
  ~Later() { gEnded.push_back("Later " + std::to_string(value)); }
};
struct Earlier {
  ~Earlier() {
    Runtime::Current().Get<Later>().value = 2;
    gEnded.push_back("Earlier");
  }
};

TEST(Runtime, AStateEndedBeforeAnotherThatNeedsItIsMadeAgainAndEndsToo) {
  gEnded.clear();
  {
    Runtime runtime;
    runtime.Get<Earlier>();
    runtime.Get<Later>().value = 1;
  }
  EXPECT_EQ(gEnded, (std::vector<std::string>{"Later 1", "Earlier", "Later 2"}));
}

TEST(Runtime, ReleaseGraphicsReachesOnlyTheStatesThatHoldGraphics) {
  Runtime runtime;
  runtime.Get<Counter>();
  runtime.Get<Cache>();
  runtime.Get<OtherCache>();
  gEnded.clear();
  runtime.ReleaseGraphics();
  EXPECT_EQ(runtime.Get<Cache>().released, 1);
  EXPECT_EQ(runtime.Get<OtherCache>().released, 1);
  EXPECT_EQ(gEnded, (std::vector<std::string>{"OtherCache released"})) << "the others are not ended";
}

// Handles outlive the Runtime whose objects they name (a static singleton's Ref does):
// the next table hands its slots out again, but never under an old generation.
TEST(Runtime, AHandleFromAnEndedRuntimeNeverReachesAnObjectOfAnother) {
  Runtime outer;
  World outerWorld;
  Ref<SceneObject> fromInner;
  {
    Runtime inner;
    World world;
    fromInner = &world.CreateObject("first");
    ASSERT_TRUE(fromInner);
  }
  EXPECT_FALSE(fromInner) << "gone with its Runtime";
  {
    Runtime next;
    World world;
    SceneObject& newcomer = world.CreateObject("newcomer");
    EXPECT_EQ(newcomer.Id().index, fromInner.Id().index) << "the same slot, handed out again";
    EXPECT_FALSE(fromInner) << "but not under the old generation";
  }
  // The outer table, current again, moves past the generations the inner ones used.
  SceneObject& late = outerWorld.CreateObject("late");
  Ref<SceneObject> lateRef = &late;
  EXPECT_FALSE(fromInner);
  EXPECT_TRUE(lateRef);
}

// What one run changes of the platform's state, the next one does not see.
TEST(Runtime, ANewRuntimeSeesNoneOfTheLastOnesPlatformState) {
  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<bool()> isDefault;
  };
  const Case cases[] = {
      {"quit request", [] { Application::Quit(); }, [] { return !Application::QuitRequested(); }},
      {"game flags", [] { Application::SetGameFlags({"--fly"}); }, [] { return !Application::HasGameFlag("--fly"); }},
      {"time scale", [] { Time::SetScale(0.25f); }, [] { return Time::Scale() == 1.0f; }},
      {"frame count", [] { Time::BeginFrame(0.1f); }, [] { return Time::FrameCount() == 0; }},
      {"screen size", [] { Screen::SetSize(320, 200); }, [] { return Screen::Width() == 1280 && Screen::Height() == 720; }},
      {"held key", [] { Input::SetKey("w", true); }, [] { return !Input::KeyHeld("w") && Input::KeyPresses("w") == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      Runtime first;
      c.change();
    }
    Runtime second;
    EXPECT_TRUE(c.isDefault());
  }
}

}  // namespace
}  // namespace platform::testing
