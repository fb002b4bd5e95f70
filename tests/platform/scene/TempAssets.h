#pragma once
// A private asset root for tests that need files of their own (scenes, templates,
// tuning assets); the real asset root comes back when it goes.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/scene/AssetDir.h"
#include "support/SceneHarness.h"

namespace platform::testing {

class TempAssets {
 public:
  TempAssets() { AssetDir::Override(dir_.path()); }
  ~TempAssets() { AssetDir::ClearOverride(); }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  // Writes `text` to `relative` below the root; returns the full path.
  std::filesystem::path Write(const std::string& relative, const std::string& text) {
    auto p = dir_.path() / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p;
  }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

}  // namespace platform::testing
