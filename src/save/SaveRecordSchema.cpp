/*
 * Decides whether a zones record agrees with itself. Check compares each set's counter with its
 * five lists, then looks at the two index lists. It returns at the first broken rule, so one
 * failure can hide others.
 */
#include "save/SaveRecordSchema.h"

#include <string>

namespace {

// The sign is tested first because a count of -1 cast to size_t would become a huge number. Count
// 0 with empty lists passes.
template <class... Lists>
bool SameLength(int32_t count, const Lists&... lists) {
  return count >= 0 && ((lists.size() == static_cast<size_t>(count)) && ...);
}

// An empty list passes; {0, 2} fails at i = 1, where 1 is expected.
bool IsSequence(const std::vector<int32_t>& v) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] != static_cast<int32_t>(i)) return false;
  return true;
}

std::string Counts(int32_t count, size_t positions, size_t colors, size_t indicies, size_t normals, size_t length) {
  return std::to_string(count) + " points but lists of " + std::to_string(positions) + ", " + std::to_string(colors) +
         ", " + std::to_string(indicies) + ", " + std::to_string(normals) + " and " + std::to_string(length);
}

}  // namespace

platform::Result<void> SaveRecordSchema<ZonesData>::Check(const ZonesData& r) {
  // With number 3 and two colors the text reads "3 points but lists of 3, 2, 3, 3 and 3".
  if (!SameLength(r.number, r.positions, r.colors, r.indicies, r.normals, r.length)) {
    return platform::Failure{"the uncut set counts " + Counts(r.number, r.positions.size(), r.colors.size(),
                                                              r.indicies.size(), r.normals.size(), r.length.size())};
  }
  if (!SameLength(r.number2, r.positions2, r.colors2, r.indicies2, r.normals2, r.length2)) {
    return platform::Failure{"the cut set counts " + Counts(r.number2, r.positions2.size(), r.colors2.size(),
                                                            r.indicies2.size(), r.normals2.size(), r.length2.size())};
  }
  if (!IsSequence(r.indicies)) return platform::Failure{"indicies is not 0, 1, 2, ..."};
  if (!IsSequence(r.indicies2)) return platform::Failure{"indicies2 is not 0, 1, 2, ..."};
  return {};
}
