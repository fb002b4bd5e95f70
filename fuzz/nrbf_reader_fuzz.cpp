// Feeds arbitrary bytes to the save-stream reader and the record decoders. Beyond not
// crashing: a stream that decodes as a save record must write, read and write again to
// the same bytes, and its JSON form must parse back to the same record; the direct reader
// must agree with the document path wherever it takes a stream.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "save/NrbfDirectReader.h"
#include "save/NrbfReader.h"
#include "save/SaveCodec.h"
#include "save/SaveJson.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> stream(data, size);
  platform::Result<NrbfDocument> doc = NrbfReader::Read(stream);
  // The direct reader takes a stream only where the document path takes it too, with the
  // same record.
  auto agrees = [&]<class T>() {
    const std::optional<T> direct = NrbfDirectReader::Read<T>(stream);
    if (!direct) return;
    Check(doc.Ok());
    platform::Result<T> general = SaveCodec::FromDocument<T>(doc.Value());
    Check(general.Ok());
    Check(SaveCodec::Write(*direct) == SaveCodec::Write(general.Value()));
  };
  agrees.operator()<SaveDataPlayer>();
  agrees.operator()<SaveDataUI>();
  agrees.operator()<SaveDataCollection>();
  agrees.operator()<ZonesData>();
  if (!doc) {
    Check(!doc.Error().empty());
    return 0;
  }
  // Every decoder, so that each one meets records of the wrong shape.
  (void)SaveCodec::FromDocument<SaveDataPlayer>(doc.Value());
  (void)SaveCodec::FromDocument<SaveDataUI>(doc.Value());
  (void)SaveCodec::FromDocument<SaveDataCollection>(doc.Value());
  (void)SaveCodec::FromDocument<ZonesData>(doc.Value());

  platform::Result<SaveRecord> record = SaveCodec::ReadAny(stream);
  if (!record) return 0;
  const std::string written = SaveCodec::Write(record.Value());
  platform::Result<SaveRecord> again = SaveCodec::ReadAny(AsBytes(written));
  Check(again.Ok());
  Check(SaveCodec::Write(again.Value()) == written);
  platform::Result<SaveRecord> fromJson = SaveJson::Parse(SaveJson::Dump(record.Value()));
  Check(fromJson.Ok());
  Check(SaveCodec::Write(fromJson.Value()) == written);
  return 0;
}
