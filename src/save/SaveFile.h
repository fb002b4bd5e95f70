#pragma once
// The common steps of every save file owner: load a record from its file, or save it.
// A damaged file (unreadable, another record, or a record that breaks its own rules) is
// logged once, kept aside as NAME.corrupt (earlier copies as NAME.corrupt.1, ...) and
// reported, so the owner goes on with its defaults and the next save does not destroy
// what the player may want back. Only regular files are read, up to the size limit.
#include <filesystem>

#include "save/NrbfLimits.h"

enum class SaveFileStatus {
  Missing,  // no file: the normal first start; the owner logs its own no-save line
  Loaded,   // the record was replaced from the file
  Damaged,  // unreadable or not this record: logged, set aside, the record untouched
};

class SaveFile {
 public:
  // T is one of SaveDataPlayer, SaveDataUI, SaveDataCollection, ZonesData. `record` is
  // only written on Loaded.
  template <class T>
  static SaveFileStatus Load(const std::filesystem::path& path, T& record, const NrbfLimits& limits = {});
  // Writes the record atomically (replacing any older file). On failure logs an error
  // and returns false; the old file is then untouched.
  template <class T>
  static bool Save(const std::filesystem::path& path, const T& record);
};
