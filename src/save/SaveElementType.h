#pragma once
// The element records of the grass file's lists as the stream names them: class name and
// float members in order. The writer, the general decoder and the direct reader all take
// them from here.
#include <string_view>

#include "save/SColor.h"
#include "save/SVector2.h"
#include "save/SVector3.h"

template <class T>
struct SaveElementType;

template <>
struct SaveElementType<SerializableTypes::SVector3> {
  static constexpr std::string_view kClassName = "SerializableTypes.SVector3";
  static constexpr std::string_view kMembers[] = {"x", "y", "z"};
};

template <>
struct SaveElementType<SerializableTypes::SVector2> {
  static constexpr std::string_view kClassName = "SerializableTypes.SVector2";
  static constexpr std::string_view kMembers[] = {"x", "y"};
};

template <>
struct SaveElementType<SerializableTypes::SColor> {
  static constexpr std::string_view kClassName = "SerializableTypes.SColor";
  static constexpr std::string_view kMembers[] = {"r", "g", "b", "a"};
};
