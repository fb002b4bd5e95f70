#include "platform/services/NetworkReachability.h"

#include <algorithm>
#ifndef __EMSCRIPTEN__
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

#include "platform/core/Runtime.h"
#include "platform/web/WebPage.h"

namespace platform {

namespace {
struct Override {
  std::function<std::vector<NetworkInterface>()> source;
};
std::function<std::vector<NetworkInterface>()>& Source() { return Runtime::Current().Get<Override>().source; }
}  // namespace

bool NetworkReachability::AnyUsable(const std::vector<NetworkInterface>& interfaces) {
  // One interface must meet all three conditions. A loopback with an address plus an eth0 that is
  // up without one gives false.
  return std::any_of(interfaces.begin(), interfaces.end(),
                     [](const NetworkInterface& i) { return i.up && !i.loopback && i.hasAddress; });
}

std::vector<NetworkInterface> NetworkReachability::SystemInterfaces() {
  std::vector<NetworkInterface> result;
#ifdef __EMSCRIPTEN__
  // A page has no interfaces to list (the C library's netlink sockets do not exist
  // there); IsReachable asks the browser instead.
  return result;
#else
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return result;
  // getifaddrs lists an interface once per address family; merge them by name.
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    auto it = std::find_if(result.begin(), result.end(), [&](const auto& i) { return i.name == a->ifa_name; });
    if (it == result.end()) {
      result.push_back({a->ifa_name});
      it = result.end() - 1;
    }
    it->up = it->up || (a->ifa_flags & IFF_UP);
    it->loopback = it->loopback || (a->ifa_flags & IFF_LOOPBACK);
    if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6))
      it->hasAddress = true;
  }
  ::freeifaddrs(list);
  return result;
#endif
}

bool NetworkReachability::IsReachable() {
#ifdef __EMSCRIPTEN__
  // A page sees no interfaces (getifaddrs lists none there); the browser's own belief
  // stands in for them. A test's interface source still wins.
  if (!Source()) return web::Online();
#endif
  return AnyUsable(Source() ? Source()() : SystemInterfaces());
}

void NetworkReachability::SetInterfaceSource(std::function<std::vector<NetworkInterface>()> source) {
  Source() = std::move(source);
}

}  // namespace platform
