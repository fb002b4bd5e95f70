/*
 * Reads sample files by base name and compares JSON trees value by value. A name passes through
 * SamplePath and ReadFile, then either stays raw bytes or goes through ParseJson into a FloatJson
 * tree that SameValues can walk. TempDir stands apart from this and gives a test a private
 * directory for files it writes.
 */
#pragma once
// Test helpers for the save layer: the sample streams and their JSON, read independently
// of the code under test (floats straight from text to float, "-0" kept).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/BitCast.h"

namespace save_test {

using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// Base names without extension. The JSON round-trip test opens a .json file for each of them, so a
// new name needs that file.
inline const char* const kSampleNames[] = {"player", "ui", "collection", "collection_shared_empty", "zones"};

// A file that cannot be opened yields an empty string, not an error, so the failure surfaces later
// in the caller's parse or comparison.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::filesystem::path SamplePath(const std::string& name, const char* ext) {
  return std::filesystem::path(MOWFIELD_SAMPLES_DIR) / (name + ext);
}

inline std::string SampleBytes(const std::string& name) { return ReadFile(SamplePath(name, ".dat")); }

// JSON with every standalone "-0" read as the negative-zero float it stands for.
inline FloatJson ParseJson(const std::string& text) {
  std::string fixed;
  // Quoted text is copied unchanged, so a "-0" inside a string is left alone.
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    fixed += c;
    if (inString) {
      // The escaped character is copied together with its backslash, so an escaped quote does not
      // end the string.
      if (c == '\\') fixed += text[++i];
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '0' &&
               (i + 2 >= text.size() || std::string_view(",]} \n").find(text[i + 2]) != std::string_view::npos)) {
      // The minus is already copied; this adds "0.0" and the step below skips the original zero,
      // so "[-0, 1]" becomes "[-0.0, 1]". As an integer, -0 would lose its sign. "-0.5" is
      // untouched because a dot follows the zero.
      fixed += "0.0";
      ++i;
    }
  }
  return FloatJson::parse(fixed);
}

inline FloatJson SampleJson(const std::string& name) { return ParseJson(ReadFile(SamplePath(name, ".json"))); }

inline bool IsNumber(const FloatJson& j) { return j.is_number(); }
inline float AsFloat(const FloatJson& j) {
  if (j.is_number_float()) return j.get<float>();
  // Unsigned is tested before the signed read, which could not hold values above the int64
  // maximum.
  if (j.is_number_unsigned()) return static_cast<float>(j.get<uint64_t>());
  return static_cast<float>(j.get<int64_t>());
}

// Same members and values; numbers compare as float bit patterns (so -0 differs from 0)
// unless both are integers. Keys ending in "__capacity" in `expected` are notes, skipped.
inline ::testing::AssertionResult SameValues(const FloatJson& expected, const FloatJson& actual,
                                             const std::string& where = "") {
  // The path in `where` grows with each level of recursion, for example ".positions[0][2]", so a
  // failure names the exact element.
  if (expected.is_object()) {
    if (!actual.is_object()) return ::testing::AssertionFailure() << where << ": not an object";
    size_t counted = 0;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
      const std::string& key = it.key();
      // The suffix is 10 characters long; a key that is nothing but the suffix counts as an
      // ordinary member.
      if (key.size() > 10 && key.ends_with("__capacity")) continue;
      ++counted;
      if (!actual.contains(key)) return ::testing::AssertionFailure() << where << ": missing " << key;
      auto r = SameValues(*it, actual.at(key), where + "." + key);
      if (!r) return r;
    }
    // Every counted member was found in `actual`, so equal sizes mean nothing extra. With three
    // expected keys of which one is a note, `actual` must have two.
    if (counted != actual.size()) return ::testing::AssertionFailure() << where << ": extra members";
    return ::testing::AssertionSuccess();
  }
  if (expected.is_array()) {
    if (!actual.is_array() || actual.size() != expected.size()) {
      return ::testing::AssertionFailure() << where << ": array of " << expected.size() << " expected, got " << actual.dump();
    }
    for (size_t i = 0; i < expected.size(); ++i) {
      auto r = SameValues(expected[i], actual[i], where + "[" + std::to_string(i) + "]");
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (IsNumber(expected) && IsNumber(actual)) {
    // Integers are compared exactly, since 16777216 and 16777217 would become the same float. A
    // mixed pair such as 3 and 3.0 goes through float and matches.
    if (expected.is_number_integer() && actual.is_number_integer()) {
      if (expected == actual) return ::testing::AssertionSuccess();
    } else if (platform::BitCast<uint32_t>(AsFloat(expected)) == platform::BitCast<uint32_t>(AsFloat(actual))) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << where << ": " << expected.dump() << " expected, got " << actual.dump();
  }
  if (expected == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << where << ": " << expected.dump() << " expected, got " << actual.dump();
}

// A unique empty directory under the system's temp dir, removed with what it holds.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, the counter the directories
    // within one. Process ids are reused, so leftovers under the same name are removed first.
    path_ = std::filesystem::temp_directory_path() /
            ("mowfield-save-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the directory while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The span does not own the bytes: the string must outlive it and stay unmodified.
inline std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace save_test
