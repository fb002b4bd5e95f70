// The grass save file's own fuzz path. A real field file is over a megabyte, far beyond
// what byte-level fuzzing of whole streams reaches, so the input here describes a field
// instead: the two counters, how far each list strays from its counter, the index lists'
// damage, the library name, a seed that fills the lists with values (a small input makes
// a large stream), and then byte patches and a cut applied to the written stream.
//
// Checked beyond not crashing:
// - an unpatched stream reads back as the very record that was written, bit for bit;
// - whatever reads as a record writes, reads and writes again to the same bytes, and its
//   JSON form parses back to it;
// - the direct reader takes every unpatched stream, and a damaged one only as the
//   document path reads it;
// - the record check accepts exactly the records whose lists match their counters and
//   whose index lists run 0, 1, 2, ...
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "save/NrbfDirectReader.h"
#include "save/NrbfReader.h"
#include "save/SaveCodec.h"
#include "save/SaveJson.h"
#include "save/SaveRecordSchema.h"

using SerializableTypes::SColor;
using SerializableTypes::SVector2;
using SerializableTypes::SVector3;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Floats a save file may hold that are worth meeting: signed zeros, subnormals, extremes,
// NaNs (quiet, signalling, with payload), infinities.
const uint32_t kSpecial[] = {0x00000000, 0x80000000, 0x00000001, 0x807fffff, 0x3f800000, 0xbf800000,
                             0x7f7fffff, 0xff7fffff, 0x7f800000, 0xff800000, 0x7fc00000, 0x7fc00001,
                             0x7f800001, 0xffffffff, 0x3dcccccd, 0xc0a00000};

struct Filler {
  uint64_t state;
  uint8_t specialShare;  // out of 256: how often a special float is taken
  uint32_t Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 32);
  }
  float Float() {
    const uint32_t r = Next();
    if ((r & 0xff) < specialShare) return std::bit_cast<float>(kSpecial[(r >> 8) % std::size(kSpecial)]);
    return std::bit_cast<float>(Next());
  }
};

template <class T>
std::vector<T> Structs(size_t n, Filler& f) {
  std::vector<T> out(n);
  for (T& e : out) {
    float* p = reinterpret_cast<float*>(&e);
    for (size_t k = 0; k < sizeof(T) / sizeof(float); ++k) p[k] = f.Float();
  }
  return out;
}

std::vector<int32_t> Indices(size_t n, FuzzedDataProvider& in, Filler& f) {
  std::vector<int32_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<int32_t>(i);
  // Mostly good; sometimes one or a few entries are wrong.
  const int damage = in.ConsumeIntegralInRange<int>(-6, 3);
  for (int d = 0; d < damage && n > 0; ++d) out[f.Next() % n] = static_cast<int32_t>(f.Next());
  return out;
}

size_t Around(int32_t count, FuzzedDataProvider& in) {
  // Mostly the counter; sometimes one off or empty.
  switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: return count > 0 ? static_cast<size_t>(count - 1) : 0;
    case 1: return static_cast<size_t>(count) + 1;
    case 2: return 0;
    default: return static_cast<size_t>(count);
  }
}

bool SameBits(const ZonesData& a, const ZonesData& b) {
  return SaveCodec::Write(a) == SaveCodec::Write(b);
}

bool Consistent(const ZonesData& r) {
  auto same = [](int32_t n, size_t a, size_t b, size_t c, size_t d, size_t e) {
    return n >= 0 && a == size_t(n) && b == size_t(n) && c == size_t(n) && d == size_t(n) && e == size_t(n);
  };
  auto seq = [](const std::vector<int32_t>& v) {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] != int32_t(i)) return false;
    return true;
  };
  return same(r.number, r.positions.size(), r.colors.size(), r.indicies.size(), r.normals.size(), r.length.size()) &&
         same(r.number2, r.positions2.size(), r.colors2.size(), r.indicies2.size(), r.normals2.size(),
              r.length2.size()) &&
         seq(r.indicies) && seq(r.indicies2);
}

void CheckReadRecord(const ZonesData& record) {
  const std::string written = SaveCodec::Write(record);
  platform::Result<ZonesData> again = SaveCodec::Read<ZonesData>(AsBytes(written));
  Check(again.Ok());
  Check(SaveCodec::Write(again.Value()) == written);
  // The JSON text of a large record costs far more than its stream; small ones show the
  // same faults.
  if (record.positions.size() + record.positions2.size() <= 64) {
    platform::Result<SaveRecord> fromJson = SaveJson::Parse(SaveJson::Dump(SaveRecord(record)));
    Check(fromJson.Ok());
    Check(SaveCodec::Write(fromJson.Value()) == written);
  }
  Check(SaveRecordSchema<ZonesData>::Check(record).Ok() == Consistent(record));
}

// The direct reader takes a stream only where the document path takes it too, with the
// same record.
void CheckDirectAgrees(const std::string& stream) {
  const std::optional<ZonesData> direct = NrbfDirectReader::Read<ZonesData>(AsBytes(stream));
  if (!direct) return;
  platform::Result<NrbfDocument> doc = NrbfReader::Read(AsBytes(stream));
  Check(doc.Ok());
  platform::Result<ZonesData> general = SaveCodec::FromDocument<ZonesData>(doc.Value());
  Check(general.Ok());
  Check(SameBits(*direct, general.Value()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  Filler fill{in.ConsumeIntegral<uint64_t>(), in.ConsumeIntegral<uint8_t>()};
  // Up to a thousand points: streams of a hundred kilobytes from a tiny input.
  const int32_t number = in.ConsumeIntegralInRange<int32_t>(0, 800);
  const int32_t number2 = in.ConsumeIntegralInRange<int32_t>(0, 300);

  ZonesData r;
  r.levelBuildIndex = in.ConsumeIntegral<int32_t>();
  r.positions = Structs<SVector3>(Around(number, in), fill);
  r.colors = Structs<SColor>(Around(number, in), fill);
  r.indicies = Indices(Around(number, in), in, fill);
  r.normals = Structs<SVector3>(Around(number, in), fill);
  r.length = Structs<SVector2>(Around(number, in), fill);
  r.number = in.ConsumeBool() ? number : in.ConsumeIntegral<int32_t>();
  r.number2 = number2;
  r.positions2 = Structs<SVector3>(Around(number2, in), fill);
  r.colors2 = Structs<SColor>(Around(number2, in), fill);
  r.indicies2 = Indices(Around(number2, in), in, fill);
  r.normals2 = Structs<SVector3>(Around(number2, in), fill);
  r.length2 = Structs<SVector2>(Around(number2, in), fill);
  const std::string library = in.ConsumeRandomLengthString(40);

  std::string stream = SaveCodec::Write(r, library.empty() ? SaveLibrary::kName : std::string_view(library));
  {
    Check(NrbfDirectReader::Read<ZonesData>(AsBytes(stream)).has_value());
    CheckDirectAgrees(stream);
    platform::Result<ZonesData> back = SaveCodec::Read<ZonesData>(AsBytes(stream));
    Check(back.Ok());
    Check(SameBits(back.Value(), r));
    CheckReadRecord(back.Value());
  }

  // Damage: byte patches at chosen places, then perhaps a cut.
  const size_t writtenSize = stream.size();
  const int patches = in.ConsumeIntegralInRange<int>(0, 8);
  for (int i = 0; i < patches && !stream.empty(); ++i) {
    const size_t at = in.ConsumeIntegralInRange<size_t>(0, stream.size() - 1);
    const std::string bytes = in.ConsumeRandomLengthString(8);
    for (size_t k = 0; k < bytes.size() && at + k < stream.size(); ++k) stream[at + k] = bytes[k];
  }
  if (in.ConsumeBool() && !stream.empty()) stream.resize(in.ConsumeIntegralInRange<size_t>(0, stream.size()));
  if (patches == 0 && stream.size() == writtenSize) return 0;

  CheckDirectAgrees(stream);
  platform::Result<ZonesData> damaged = SaveCodec::Read<ZonesData>(AsBytes(stream));
  if (!damaged) {
    Check(!damaged.Error().empty());
    return 0;
  }
  CheckReadRecord(damaged.Value());
  return 0;
}
