#include "save/SaveFile.h"

#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileReader.h"
#include "save/NrbfDirectReader.h"
#include "save/SaveCodec.h"
#include "save/SaveFailureNotice.h"
#include "save/SaveRecordSchema.h"

namespace fs = std::filesystem;

namespace {

// Files that were there but could not be read in this run: their owners go on from
// defaults, and a save of those defaults must not replace what may well be intact.
std::set<std::string>& Unreadable() {
  static std::set<std::string> paths;
  return paths;
}

std::string Key(const fs::path& path) { return path.lexically_normal().string(); }

SaveFileStatus Unreachable(const fs::path& path, const std::string& reason) {
  Unreadable().insert(Key(path));
  platform::Log::Error("Save file " + path.string() + " cannot be read: " + reason +
                       "; it is left as it is and not written in this run, the game goes on from defaults");
  return SaveFileStatus::Unreadable;
}

SaveFileStatus Damaged(const fs::path& path, const std::string& reason, bool setAside) {
  std::string line = "Save file " + path.string() + " is damaged: " + reason;
  if (setAside) {
    const platform::Result<fs::path> aside = platform::AtomicFile::SetAside(path);
    line += aside ? "; kept as " + aside.Value().string() : "; it could not be moved aside (" + aside.Error() + ")";
  }
  platform::Log::Error(line);
  return SaveFileStatus::Damaged;
}

}  // namespace

template <class T>
SaveFileStatus SaveFile::Load(const fs::path& path, T& record, const NrbfLimits& limits) {
  SaveFileStatus status = LoadFrom(path, record, limits);
  // Whatever is at the path now, a save may replace it: it was missing, read, or set aside.
  if (status != SaveFileStatus::Unreadable) Unreadable().erase(Key(path));
  return status;
}

template <class T>
SaveFileStatus SaveFile::LoadFrom(const fs::path& path, T& record, const NrbfLimits& limits) {
  std::error_code ec;
  // A link is nothing the game wrote, and reading through it would read outside the data
  // directory: it is set aside (the link moves, not what it names) and the next save
  // writes a plain file in its place.
  if (fs::symlink_status(path, ec).type() == fs::file_type::symlink)
    return Damaged(path, "it is a symbolic link, which is not followed", true);
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return SaveFileStatus::Missing;
  if (ec) return Unreachable(path, "cannot look at it: " + ec.message());
  // A FIFO or a device is nothing the game wrote; it is refused, not moved.
  if (status.type() != fs::file_type::regular) return Damaged(path, "it is not a regular file", false);
  // A file in the standard layout is read straight into the record, piece by piece (a
  // grass file is tens of megabytes); any other, and every damaged one, is read whole and
  // goes the general way, which checks it and names what is wrong.
  if (platform::Result<platform::FileReader> file = platform::FileReader::Open(path); file) {
    if (std::optional<T> direct = NrbfDirectReader::ReadFile<T>(file.Value(), limits)) {
      if (platform::Result<void> checked = SaveRecordSchema<T>::Check(*direct); !checked)
        return Damaged(path, checked.Error(), true);
      record = std::move(*direct);
      return SaveFileStatus::Loaded;
    }
  }
  const platform::Result<std::string> bytes = platform::AtomicFile::Read(path, limits.maxStreamBytes);
  // A file the system would not open or read (no permission, an I/O error) says nothing
  // about its contents: only what was read and found wrong is damaged.
  if (!bytes && bytes.ErrorCode() == ENOENT) return SaveFileStatus::Missing;
  if (!bytes && bytes.ErrorCode() != 0) return Unreachable(path, bytes.Error());
  if (!bytes) return Damaged(path, bytes.Error(), true);
  platform::Result<T> result = SaveCodec::Read<T>(AsBytes(bytes.Value()), limits);
  if (!result) return Damaged(path, result.Error(), true);
  // A record that reads but breaks its own rules is as damaged as one that does not
  // read: the owner would reject it and overwrite the file at its next save.
  if (platform::Result<void> checked = SaveRecordSchema<T>::Check(result.Value()); !checked)
    return Damaged(path, checked.Error(), true);
  record = std::move(result).Value();
  return SaveFileStatus::Loaded;
}

template <class T>
bool SaveFile::Save(const fs::path& path, const T& record) {
  return Save(path, record, SaveCodec::MadeLists{});
}

template <class T>
bool SaveFile::Save(const fs::path& path, const T& record, const SaveCodec::MadeLists& made) {
  if (Unreadable().contains(Key(path))) {
    platform::Log::Error("Save file " + path.string() +
                         " is not written: it could not be read in this run and is kept as it is");
    return false;
  }
  // Streamed into the file: a grass record is tens of megabytes.
  const platform::Result<void> written = platform::AtomicFile::WriteStreamed(
      path, [&](const platform::AtomicFile::Put& put) {
        return made ? SaveCodec::WriteTo(record, made, put) : SaveCodec::WriteTo(record, put);
      });
  SaveFailureNotice::Report(Key(path), written.Ok(), written.ErrorCode());
  if (!written) {
    platform::Log::Error("Save file " + path.string() + " could not be written: " + written.Error());
    return false;
  }
  return true;
}

void SaveFile::ForgetUnreadable() { Unreadable().clear(); }

template SaveFileStatus SaveFile::Load<SaveDataPlayer>(const fs::path&, SaveDataPlayer&, const NrbfLimits&);
template SaveFileStatus SaveFile::Load<SaveDataUI>(const fs::path&, SaveDataUI&, const NrbfLimits&);
template SaveFileStatus SaveFile::Load<SaveDataCollection>(const fs::path&, SaveDataCollection&, const NrbfLimits&);
template SaveFileStatus SaveFile::Load<ZonesData>(const fs::path&, ZonesData&, const NrbfLimits&);
template bool SaveFile::Save<SaveDataPlayer>(const fs::path&, const SaveDataPlayer&);
template bool SaveFile::Save<SaveDataUI>(const fs::path&, const SaveDataUI&);
template bool SaveFile::Save<SaveDataCollection>(const fs::path&, const SaveDataCollection&);
template bool SaveFile::Save<ZonesData>(const fs::path&, const ZonesData&);
template bool SaveFile::Save<SaveDataPlayer>(const fs::path&, const SaveDataPlayer&, const SaveCodec::MadeLists&);
template bool SaveFile::Save<SaveDataUI>(const fs::path&, const SaveDataUI&, const SaveCodec::MadeLists&);
template bool SaveFile::Save<SaveDataCollection>(const fs::path&, const SaveDataCollection&, const SaveCodec::MadeLists&);
template bool SaveFile::Save<ZonesData>(const fs::path&, const ZonesData&, const SaveCodec::MadeLists&);
