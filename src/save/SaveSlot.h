#pragma once
// One owner's save file: its name in the data directory and its three log lines. The
// owners (vehicle, user-interface manager, collection room) load at creation and save at
// pause and destruction through Load and Save here, so the steps are written once.
#include <string>

#include "save/SaveFile.h"

struct SaveSlot {
  const char* fileName;       // appended to the data directory, begins with "/"
  const char* noSaveLine;
  const char* loadedLine;
  const char* savedLine;

  // The data directory followed directly by the file name.
  std::string Path() const;

  // Missing: logs the no-save line, the record keeps its defaults. Loaded: the record is
  // replaced; the caller copies it into the owner and then calls LogLoaded(). Damaged:
  // logged and the file set aside by SaveFile; the owner keeps its defaults. Unreadable:
  // logged, the file stays, and this slot's saves are held back for the run.
  template <class T>
  SaveFileStatus Load(T& record) const;
  void LogLoaded() const;
  // Writes the record; logs the saved line only when the write went through.
  template <class T>
  bool Save(const T& record) const;

  static const SaveSlot kPlayer;
  static const SaveSlot kUI;
  static const SaveSlot kCollection;
};
