/*
 * Ties each save file to a path and log lines, and leaves the reading and writing to SaveFile.
 * Load and Save build the path on each call and log according to the outcome. The loaded line
 * waits for LogLoaded, since Load returns before the caller has copied the values.
 */
#include "save/SaveSlot.h"

#include "platform/core/Log.h"
#include "platform/storage/DataDir.h"
#include "save/SaveDataCollection.h"
#include "save/SaveDataPlayer.h"
#include "save/SaveDataUI.h"

// The strings follow SaveSlot's member order: file, missing, loaded, saved. They share one type,
// so a swap would compile.
const SaveSlot SaveSlot::kPlayer{"/dataPlayer.dat", "There is player no save data!", "Game player data loaded!",
                                 "Game player data saved!"};
const SaveSlot SaveSlot::kUI{"/dataUI.dat", "There is UI no save data!", "Game UI data loaded!", "Game UI data saved!"};
const SaveSlot SaveSlot::kCollection{"/dataCollection.dat", "There is collection no save data!",
                                     "Game collection data loaded!", "Game collection data saved!"};

std::string SaveSlot::Path() const { return platform::DataDir::PersistentDataPath() + fileName; }

template <class T>
SaveFileStatus SaveSlot::Load(T& record) const {
  SaveFileStatus status = SaveFile::Load(Path(), record);
  if (status == SaveFileStatus::Missing) platform::Log::Info(noSaveLine);
  return status;
}

void SaveSlot::LogLoaded() const { platform::Log::Info(loadedLine); }

template <class T>
bool SaveSlot::Save(const T& record) const {
  if (!SaveFile::Save(Path(), record)) return false;
  platform::Log::Info(savedLine);
  return true;
}

// The template bodies are in this file, so a further record type needs its own lines here or its
// callers will not link.
template SaveFileStatus SaveSlot::Load<SaveDataPlayer>(SaveDataPlayer&) const;
template SaveFileStatus SaveSlot::Load<SaveDataUI>(SaveDataUI&) const;
template SaveFileStatus SaveSlot::Load<SaveDataCollection>(SaveDataCollection&) const;
template bool SaveSlot::Save<SaveDataPlayer>(const SaveDataPlayer&) const;
template bool SaveSlot::Save<SaveDataUI>(const SaveDataUI&) const;
template bool SaveSlot::Save<SaveDataCollection>(const SaveDataCollection&) const;
