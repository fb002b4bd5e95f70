#pragma once
// A named asset (template, tuning asset, clip, sprite, material) that a component field
// refers to. Scene files store the name; the loader resolves it through AssetRegistry.
#include <memory>
#include <string>

namespace platform {

template <class T>
struct AssetRef {
  std::string name;
  std::shared_ptr<T> value;

  T* Get() const { return value.get(); }
  T* operator->() const { return value.get(); }
  T& operator*() const { return *value; }
  explicit operator bool() const { return value != nullptr; }
};

}  // namespace platform
