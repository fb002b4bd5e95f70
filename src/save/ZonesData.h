/*
 * Holds two parallel point sets, where entry i of each of a set's five lists describes the same
 * point.
 */
#pragma once
// A grass field's save record: both point sets (uncut, then cut) and their counters.
#include <cstdint>
#include <vector>

#include "save/SColor.h"
#include "save/SVector2.h"
#include "save/SVector3.h"

struct ZonesData {
  int32_t levelBuildIndex = 0;
  std::vector<SerializableTypes::SVector3> positions;
  std::vector<SerializableTypes::SColor> colors;
  std::vector<int32_t> indicies;
  std::vector<SerializableTypes::SVector3> normals;
  std::vector<SerializableTypes::SVector2> length;
  // Must equal the size of positions, colors, indicies, normals and length; number2 does the same
  // for the lists ending in 2.
  int32_t number = 0;
  int32_t number2 = 0;
  std::vector<SerializableTypes::SVector3> positions2;
  std::vector<SerializableTypes::SColor> colors2;
  std::vector<int32_t> indicies2;
  std::vector<SerializableTypes::SVector3> normals2;
  std::vector<SerializableTypes::SVector2> length2;
};
