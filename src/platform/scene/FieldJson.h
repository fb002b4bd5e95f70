#pragma once
// How each plain field kind (one stored as itself, see FieldValue.h) is read from and
// written to a data file. FieldCompiler reads with it and FieldWriter writes with it, so
// what is written reads back. A plain kind without a FieldJson does not compile.
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Result.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/scene/JsonText.h"

namespace platform {

namespace field_json {

// The shortest decimal that reads back as the same float.
nlohmann::json Number(float f);
// Euler angles in degrees, rounded to 1e-4 so that writing what was read gives the same
// text again (the round trip through a rotation is not exact in floats).
nlohmann::json Angles(Vector3 euler);
// `n` numbers that each fit a float from an array of exactly `n`, or false.
bool ReadNumbers(const nlohmann::json& j, float* out, size_t n);
// A component out of the float range, else the shape that was expected and what came.
std::string ShapeOrRange(const nlohmann::json& j, std::string_view components, const std::string& expected);
// [r, g, b], [r, g, b, a] or "#rrggbb[aa]".
bool ReadColor(const nlohmann::json& j, Color& c);

}  // namespace field_json

// `static Result<K> Read(const json&)` gives the value or what is wrong with it (without
// the field's name, which the caller adds); `static json Write(const K&)`.
template <class K>
struct FieldJson;

template <>
struct FieldJson<bool> {
  static Result<bool> Read(const nlohmann::json& j) {
    if (!j.is_boolean()) return Failure{"expected true or false, got " + JsonText::Brief(j)};
    return j.get<bool>();
  }
  static nlohmann::json Write(bool v) { return v; }
};

template <>
struct FieldJson<int> {
  static Result<int> Read(const nlohmann::json& j) {
    if (!j.is_number_integer()) return Failure{"expected a whole number, got " + JsonText::Brief(j)};
    if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)
                               : (j.get<int64_t>() < INT_MIN || j.get<int64_t>() > INT_MAX))
      return Failure{"number " + j.dump() + " is out of the 32-bit range"};
    return static_cast<int>(j.get<int64_t>());
  }
  static nlohmann::json Write(int v) { return v; }
};

template <>
struct FieldJson<float> {
  static Result<float> Read(const nlohmann::json& j) {
    if (!j.is_number()) return Failure{"expected a number, got " + JsonText::Brief(j)};
    if (!JsonText::FitsFloat(j)) return Failure{"number " + JsonText::FloatRange(j)};
    return j.get<float>();
  }
  static nlohmann::json Write(float v) { return field_json::Number(v); }
};

template <>
struct FieldJson<std::string> {
  static Result<std::string> Read(const nlohmann::json& j) {
    if (!j.is_string()) return Failure{"expected a string, got " + JsonText::Brief(j)};
    return j.get<std::string>();
  }
  static nlohmann::json Write(const std::string& v) { return v; }
};

template <>
struct FieldJson<Vector2> {
  static Result<Vector2> Read(const nlohmann::json& j) {
    float f[2];
    if (!field_json::ReadNumbers(j, f, 2)) return Failure{field_json::ShapeOrRange(j, "xy", "expected a 2D vector [x, y]")};
    return Vector2{f[0], f[1]};
  }
  static nlohmann::json Write(const Vector2& v) {
    return nlohmann::json::array({field_json::Number(v.x), field_json::Number(v.y)});
  }
};

template <>
struct FieldJson<Vector3> {
  static Result<Vector3> Read(const nlohmann::json& j) {
    float f[3];
    if (!field_json::ReadNumbers(j, f, 3))
      return Failure{field_json::ShapeOrRange(j, "xyz", "expected a vector [x, y, z]")};
    return Vector3{f[0], f[1], f[2]};
  }
  static nlohmann::json Write(const Vector3& v) {
    return nlohmann::json::array({field_json::Number(v.x), field_json::Number(v.y), field_json::Number(v.z)});
  }
};

template <>
struct FieldJson<Color> {
  static Result<Color> Read(const nlohmann::json& j) {
    Color c;
    if (!field_json::ReadColor(j, c))
      return Failure{field_json::ShapeOrRange(j, j.is_array() && j.size() == 3 ? "rgb" : "rgba",
                                              "expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb[aa]\"")};
    return c;
  }
  static nlohmann::json Write(const Color& v) {
    return nlohmann::json::array(
        {field_json::Number(v.r), field_json::Number(v.g), field_json::Number(v.b), field_json::Number(v.a)});
  }
};

// Written in files as Euler angles in degrees.
template <>
struct FieldJson<Quaternion> {
  static Result<Quaternion> Read(const nlohmann::json& j) {
    float f[3];
    if (!field_json::ReadNumbers(j, f, 3))
      return Failure{field_json::ShapeOrRange(j, "xyz", "expected Euler angles in degrees [x, y, z]")};
    return Quaternion::Euler(f[0], f[1], f[2]);
  }
  static nlohmann::json Write(const Quaternion& v) { return field_json::Angles(v.EulerAngles()); }
};

}  // namespace platform
