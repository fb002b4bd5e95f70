#pragma once
// The common steps of every save file owner: load a record from its file, or save it.
// A damaged file (contents that do not read, another record, or a record that breaks its
// own rules) is logged once, kept aside as NAME.corrupt (earlier copies as
// NAME.corrupt.1, ...) and reported, so the owner goes on with its defaults and the next
// save does not destroy what the player may want back. A file the system will not let
// us read (permissions, an I/O error) is no proof of damage: it stays where it is, and
// saves to it are held back for the rest of the run (until a load of it succeeds), so a
// passing fault never costs the progress in it. Only regular files are read, up to the
// size limit. Each write is reported to SaveFailureNotice.
#include <filesystem>

#include "save/NrbfLimits.h"
#include "save/SaveCodec.h"

enum class SaveFileStatus {
  Missing,     // no file: the normal first start; the owner logs its own no-save line
  Loaded,      // the record was replaced from the file
  Damaged,     // not this record, or it does not read: logged, set aside, the record untouched
  Unreadable,  // the system refused to open or read it: logged, left in place, not written over
};

class SaveFile {
 public:
  // T is one of SaveDataPlayer, SaveDataUI, SaveDataCollection, ZonesData. `record` is
  // only written on Loaded.
  template <class T>
  static SaveFileStatus Load(const std::filesystem::path& path, T& record, const NrbfLimits& limits = {});
  // Writes the record atomically (replacing any older file). On failure logs an error
  // and returns false; the old file is then untouched. A path whose last load in this run
  // was Unreadable is not written: logged, false.
  template <class T>
  static bool Save(const std::filesystem::path& path, const T& record);
  // The same with list members made while the file is written (SaveCodec::MadeLists).
  template <class T>
  static bool Save(const std::filesystem::path& path, const T& record, const SaveCodec::MadeLists& made);

  // Forgets the held-back paths (a new run, in tests).
  static void ForgetUnreadable();

 private:
  template <class T>
  static SaveFileStatus LoadFrom(const std::filesystem::path& path, T& record, const NrbfLimits& limits);
};
