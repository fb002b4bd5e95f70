#pragma once
// The upgrade menu's tuning asset (type "UpgradeConfig"): entry i of a price list is the
// price of the step from level i to i + 1; a price below 1 reads "MAX". `strColor` holds
// the blade colour of each blade-strength level.
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Fields.h"

struct UpgradeConfig {
  std::vector<int> coastTrimmer;
  std::vector<int> coasEngine;
  std::vector<int> coastCountBlades;
  std::vector<int> coastStrBlades;
  std::vector<platform::Color> strColor;
  std::vector<int> coastSpeed;
  std::vector<int> coastBigMower;

  void Describe(platform::Fields& f) {
    f.Field("coastTrimmer", coastTrimmer);
    f.Field("coasEngine", coasEngine);
    f.Field("coastCountBlades", coastCountBlades);
    f.Field("coastStrBlades", coastStrBlades);
    f.Field("strColor", strColor);
    f.Field("coastSpeed", coastSpeed);
    f.Field("coastBigMower", coastBigMower);
  }
};
