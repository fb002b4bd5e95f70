#pragma once
// Whether the internet may be reachable, judged from the machine's network interfaces
// alone (no packet is sent): some interface other than loopback is up and has an address.
// A phone's port answers from its system's connectivity state instead.
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct NetworkInterface {
  std::string name;
  bool up = false;
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 or IPv6 address
};

class NetworkReachability {
 public:
  static bool IsReachable();
  static bool AnyUsable(const std::vector<NetworkInterface>& interfaces);
  // The machine's interfaces, one entry per interface name.
  static std::vector<NetworkInterface> SystemInterfaces();
  // Tests: where the interfaces come from; an empty function goes back to the system.
  static void SetInterfaceSource(std::function<std::vector<NetworkInterface>()> source);
};

}  // namespace platform
