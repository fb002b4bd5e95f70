#include "save/SaveFile.h"

#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "save/SaveCodec.h"

namespace fs = std::filesystem;

namespace {

SaveFileStatus Damaged(const fs::path& path, const std::string& reason, bool setAside) {
  std::string line = "Save file " + path.string() + " is damaged: " + reason;
  if (setAside) {
    const fs::path aside = platform::AtomicFile::SetAside(path);
    std::error_code ec;
    line += fs::exists(path, ec) ? "; it could not be moved aside" : "; kept as " + aside.string();
  }
  platform::Log::Error(line);
  return SaveFileStatus::Damaged;
}

}  // namespace

template <class T>
SaveFileStatus SaveFile::Load(const fs::path& path, T& record, const NrbfLimits& limits) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return SaveFileStatus::Missing;
  if (ec) return Damaged(path, "cannot look at it: " + ec.message(), false);
  if (status.type() != fs::file_type::regular) return Damaged(path, "it is not a regular file", false);
  const uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > limits.maxStreamBytes) {
    return Damaged(path, "it is " + std::to_string(size) + " bytes long, more than a save file can be", true);
  }
  std::string error;
  const std::optional<std::string> bytes = platform::AtomicFile::Read(path, &error);
  if (!bytes) return Damaged(path, error, true);
  SaveResult<T> result = SaveCodec::Read<T>(AsBytes(*bytes), limits);
  if (!result) return Damaged(path, result.Error().Text(), true);
  record = std::move(result).Value();
  return SaveFileStatus::Loaded;
}

template <class T>
bool SaveFile::Save(const fs::path& path, const T& record) {
  std::string error;
  if (!platform::WriteFileAtomic(path, SaveCodec::Write(record), &error)) {
    platform::Log::Error("Save file " + path.string() + " could not be written: " + error);
    return false;
  }
  return true;
}

template SaveFileStatus SaveFile::Load<SaveDataPlayer>(const fs::path&, SaveDataPlayer&, const NrbfLimits&);
template SaveFileStatus SaveFile::Load<SaveDataUI>(const fs::path&, SaveDataUI&, const NrbfLimits&);
template SaveFileStatus SaveFile::Load<SaveDataCollection>(const fs::path&, SaveDataCollection&, const NrbfLimits&);
template SaveFileStatus SaveFile::Load<ZonesData>(const fs::path&, ZonesData&, const NrbfLimits&);
template bool SaveFile::Save<SaveDataPlayer>(const fs::path&, const SaveDataPlayer&);
template bool SaveFile::Save<SaveDataUI>(const fs::path&, const SaveDataUI&);
template bool SaveFile::Save<SaveDataCollection>(const fs::path&, const SaveDataCollection&);
template bool SaveFile::Save<ZonesData>(const fs::path&, const ZonesData&);
