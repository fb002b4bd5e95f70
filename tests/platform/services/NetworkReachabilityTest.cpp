// Reachability judged from the network interfaces: only an interface other than loopback
// that is up and has an address counts.
#include "platform/services/NetworkReachability.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

// After the name, the flags say whether the interface is up, is loopback and has an address. Each
// unusable entry fails on exactly one of them.
TEST(NetworkReachability, OnlyAnUpNonLoopbackInterfaceWithAnAddressCounts) {
  const NetworkInterface lo{"lo", true, true, true};
  const NetworkInterface wifi{"wlan0", true, false, true};
  const NetworkInterface wifiDown{"wlan0", false, false, true};
  const NetworkInterface cableNoAddress{"eth0", true, false, false};
  const struct {
    std::vector<NetworkInterface> list;
    bool reachable;
  } cases[] = {
      {{}, false},
      {{lo}, false},
      {{lo, wifiDown}, false},
      {{lo, cableNoAddress}, false},
      {{lo, wifi}, true},
      {{cableNoAddress, wifiDown, wifi}, true},
  };
  for (const auto& c : cases) {
    // The source holds a reference to the current case, so it is valid only during this pass and
    // the next pass replaces it.
    NetworkReachability::SetInterfaceSource([&] { return c.list; });
    EXPECT_EQ(NetworkReachability::IsReachable(), c.reachable) << c.list.size() << " interfaces";
  }
  // Removes the last source before the cases it refers to go out of scope.
  NetworkReachability::SetInterfaceSource({});
}

TEST(NetworkReachability, TheMachineListsItsLoopbackAsNotUsable) {
  // This asks the real machine, so where no interface is called "lo" the test passes without
  // checking anything.
  for (const NetworkInterface& i : NetworkReachability::SystemInterfaces())
    if (i.name == "lo") {
      EXPECT_TRUE(i.loopback);
    }
}

}  // namespace
}  // namespace platform::testing
