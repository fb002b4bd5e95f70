#pragma once
// The ad-unit keys of one ad placement on each phone platform. The game holds none.
#include <string>

namespace Mossgrain::Ads {

class UnitID {
 public:
  UnitID(std::string androidKey, std::string iosKey)
      : _androidKey(std::move(androidKey)), _iosKey(std::move(iosKey)) {}
  const std::string& androidKey() const { return _androidKey; }
  const std::string& iosKey() const { return _iosKey; }

 private:
  std::string _androidKey;
  std::string _iosKey;
};

}  // namespace Mossgrain::Ads
