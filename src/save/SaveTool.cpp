/*
 * Runs one save command and turns its outcome into an exit status. Dump and check both go through
 * ReadRecord, which reads the bytes, decodes them and reports a failure itself, so Run only has to
 * return 1. Write goes the other way, from JSON text through a record to the encoded file.
 */
#include "save/SaveTool.h"

#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>

#include "platform/storage/AtomicFile.h"
#include "save/NrbfLimits.h"
#include "save/SaveCodec.h"
#include "save/SaveJson.h"

namespace {

constexpr const char* kUsage = "usage: mowfield save dump|write|check FILE\n";

// Nothing is returned once a reason has been written to err. The same limits object bounds the
// file read and the decoding.
std::optional<SaveRecord> ReadRecord(const std::string& file, std::ostream& err) {
  const NrbfLimits limits;
  const platform::Result<std::string> bytes = platform::AtomicFile::Read(file, limits.maxStreamBytes);
  if (!bytes) {
    err << file << ": " << bytes.Error() << "\n";
    return std::nullopt;
  }
  platform::Result<SaveRecord> record = SaveCodec::ReadAny(AsBytes(bytes.Value()), limits);
  if (!record) {
    err << file << ": " << record.Error() << "\n";
    return std::nullopt;
  }
  return std::move(record).Value();
}

}  // namespace

int SaveTool::Run(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err) {
  // Checked before args[0] and args[1] are touched; {"dump"} alone has size 1 and returns 2.
  if (args.size() != 2) {
    err << kUsage;
    return 2;
  }
  const std::string& command = args[0];
  const std::string& file = args[1];
  if (command == "dump") {
    const std::optional<SaveRecord> record = ReadRecord(file, err);
    if (!record) return 1;
    out << SaveJson::Dump(*record);
    return 0;
  }
  if (command == "check") {
    const std::optional<SaveRecord> record = ReadRecord(file, err);
    if (!record) return 1;
    out << file << ": ok (" << SaveJson::Kind(*record) << ")\n";
    return 0;
  }
  if (command == "write") {
    // The whole input is read and parsed before the file is written, so bad JSON leaves an
    // existing file as it was.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    platform::Result<SaveRecord> record = SaveJson::Parse(text);
    if (!record) {
      err << "stdin: " << record.Error() << "\n";
      return 1;
    }
    if (platform::Result<void> written = platform::WriteFileAtomic(file, SaveCodec::Write(record.Value())); !written) {
      err << written.Error() << "\n";
      return 1;
    }
    return 0;
  }
  err << kUsage;
  return 2;
}
