// Save-file speed for grass records of 500,000 and 1,000,000 points (three quarters
// uncut, one quarter cut), the largest fields a level holds.
//
// - SaveZones / LoadZones / ParseZones: the record to its stream and back in memory
//   (ParseZones: the general document reader alone, which damaged or foreign streams
//   still take). StreamZones: the encoding streamed in pieces, as the save file is
//   written, without the disk.
// - FieldSave / FieldLoad / FieldSaveLoad: a live grass field end to end through its file
//   in the data directory: the save as a pause makes it (the field's lists, the stream,
//   the atomic durable write), the load as a field's creation makes it (the file read,
//   the record, the point set, the shared point cloud and both views).
// - DurableWrite: the atomic write of a stream of that size alone (temporary file, fsync,
//   rename, directory fsync), the part of FieldSave that the disk decides.
// Counters: "bytes" of the stream, "ms" per operation.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "grass/GrassDrawer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/MeshHolder.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"
#include "save/NrbfReader.h"
#include "save/SaveCodec.h"

using SerializableTypes::SColor;
using SerializableTypes::SVector2;
using SerializableTypes::SVector3;

namespace {

void Fill(size_t n, size_t seed, std::vector<SVector3>& positions, std::vector<SColor>& colors,
          std::vector<int32_t>& indicies, std::vector<SVector3>& normals, std::vector<SVector2>& length) {
  positions.reserve(n);
  colors.reserve(n);
  indicies.reserve(n);
  normals.reserve(n);
  length.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const float f = float(i + seed);
    positions.push_back({f * 0.01f, 0, f * -0.02f});
    colors.push_back({0.2f, 0.6f + f * 1e-7f, 0.1f, 1});
    indicies.push_back(int32_t(i));
    normals.push_back({0, 1, 0});
    length.push_back({0.3f, 1 + f * 1e-6f});
  }
}

// A record of `points` points, a quarter of them cut.
const ZonesData& Zones(int64_t points) {
  static std::map<int64_t, ZonesData> made;
  auto [it, fresh] = made.try_emplace(points);
  if (fresh) {
    ZonesData& z = it->second;
    const size_t cut = size_t(points) / 4, uncut = size_t(points) - cut;
    Fill(uncut, 0, z.positions, z.colors, z.indicies, z.normals, z.length);
    Fill(cut, uncut, z.positions2, z.colors2, z.indicies2, z.normals2, z.length2);
    z.number = int32_t(uncut);
    z.number2 = int32_t(cut);
  }
  return it->second;
}

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void Report(benchmark::State& state, size_t bytes, double ms) {
  state.counters["bytes"] = double(bytes);
  state.counters["ms"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
}

void BM_SaveZones(benchmark::State& state) {
  const ZonesData& zones = Zones(state.range(0));
  size_t bytes = 0;
  double ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::string stream = SaveCodec::Write(zones);
    ms += Ms(start);
    bytes = stream.size();
    benchmark::DoNotOptimize(stream.data());
  }
  Report(state, bytes, ms);
}

// The encoding as a save makes it: streamed through a buffer of a megabyte, here to a
// sink that only counts, so that the figure is the encoding without the disk.
void BM_StreamZones(benchmark::State& state) {
  const ZonesData& zones = Zones(state.range(0));
  size_t bytes = 0;
  double ms = 0;
  for (auto _ : state) {
    bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = SaveCodec::WriteTo(zones, [&](std::string_view piece) {
      bytes += piece.size();
      benchmark::DoNotOptimize(piece.data());
      return true;
    });
    ms += Ms(start);
    if (!ok) state.SkipWithError("the sink refused");
  }
  Report(state, bytes, ms);
}

void BM_LoadZones(benchmark::State& state) {
  const std::string stream = SaveCodec::Write(Zones(state.range(0)));
  double ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    platform::Result<ZonesData> zones = SaveCodec::Read<ZonesData>(AsBytes(stream));
    ms += Ms(start);
    if (!zones) state.SkipWithError(zones.Error().c_str());
    benchmark::DoNotOptimize(&zones);
  }
  Report(state, stream.size(), ms);
}

void BM_ParseZones(benchmark::State& state) {
  const std::string stream = SaveCodec::Write(Zones(state.range(0)));
  double ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    platform::Result<NrbfDocument> doc = NrbfReader::Read(AsBytes(stream));
    ms += Ms(start);
    if (!doc) state.SkipWithError(doc.Error().c_str());
    benchmark::DoNotOptimize(&doc);
  }
  Report(state, stream.size(), ms);
}

const std::filesystem::path& BenchDir() {
  static const auto dir = [] {
    auto d = std::filesystem::temp_directory_path() / "mowfield-save-bench";
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    platform::DataDir::Override(d);
    platform::Log::SetEcho(false);
    return d;
  }();
  return dir;
}

// A field of `points` points in a world of its own, "Grass" under "Zone<points>" (so
// each size has its file), on a patch of 50 by points / 5000 units at 10 points per unit
// each way.
class BenchField {
 public:
  explicit BenchField(int64_t points) : sizeZ_(static_cast<float>(points) / 5000.0f) {
    BenchDir();
    platform::SceneObject& zone = world_.CreateObject("Zone" + std::to_string(points));
    object_ = &world_.CreateUnbornObject("Grass", &zone);
    auto& holder = object_->Add<platform::MeshHolder>();
    holder.primitive = "plane";
    holder.size = {50, 0, sizeZ_};
    field_ = &object_->Add<GrassDrawer>();
  }
  // Creation: the field restores its file, or generates its grid.
  void Awaken() { world_.Awaken(*object_); }
  GrassDrawer& Field() { return *field_; }

  // Cuts lanes from the patch's near edge until a quarter of the points are cut.
  void CutAQuarter() {
    const int target = field_->GetAllPoint() / 4;
    for (float z = -sizeZ_ / 2; field_->number2 < target; z += 1.0f) {
      for (float x = -25.5f; x < 25.5f && field_->number2 < target; x += 0.1f) field_->Cutter({x, 0, z}, 0.6f);
    }
  }
  // One more point cut somewhere in the uncut part, so the next save has something new.
  void CutOneMore() {
    const int before = field_->number2;
    while (field_->number2 == before) {
      field_->Cutter({next_.x, 0, next_.z}, 0.06f);
      next_.x += 0.1f;
      if (next_.x > 25) next_.x = -25, next_.z -= 0.1f;
    }
  }

 private:
  platform::World world_;
  float sizeZ_;
  platform::SceneObject* object_ = nullptr;
  GrassDrawer* field_ = nullptr;
  platform::Vector3 next_{-25, 0, 0};
};

// The field whose file the load benchmarks read, cut and saved once per size.
BenchField& SavedField(int64_t points) {
  // Never destroyed: at exit the platform's own statics may already be gone, and a world
  // must not outlive them.
  static auto& fields = *new std::map<int64_t, std::unique_ptr<BenchField>>;
  auto& field = fields[points];
  if (!field) {
    field = std::make_unique<BenchField>(points);
    field->Awaken();
    field->CutAQuarter();
    field->Field().SaveGame();
  }
  return *field;
}

size_t FileBytes(int64_t points) {
  return size_t(std::filesystem::file_size(BenchDir() / ("Zone" + std::to_string(points) + "Grass0.dat")));
}

void BM_FieldSave(benchmark::State& state) {
  BenchField& field = SavedField(state.range(0));
  double ms = 0;
  for (auto _ : state) {
    field.CutOneMore();
    const auto start = std::chrono::steady_clock::now();
    field.Field().SaveGame();
    const double took = Ms(start);
    ms += took;
    state.SetIterationTime(took / 1000);
  }
  Report(state, FileBytes(state.range(0)), ms);
}

// Creates a field that restores itself from the file; true when it did.
bool LoadOnce(int64_t points, double& ms, std::unique_ptr<BenchField>& keep) {
  keep = std::make_unique<BenchField>(points);
  const auto start = std::chrono::steady_clock::now();
  keep->Awaken();
  ms = Ms(start);
  return keep->Field().number2 > 0;
}

void BM_FieldLoad(benchmark::State& state) {
  SavedField(state.range(0));
  double ms = 0;
  for (auto _ : state) {
    std::unique_ptr<BenchField> loaded;
    double took = 0;
    if (!LoadOnce(state.range(0), took, loaded)) state.SkipWithError("the field did not restore its file");
    ms += took;
    state.SetIterationTime(took / 1000);
    loaded.reset();  // unchanged since its load: writes nothing
  }
  Report(state, FileBytes(state.range(0)), ms);
}

void BM_FieldSaveLoad(benchmark::State& state) {
  BenchField& field = SavedField(state.range(0));
  double ms = 0;
  for (auto _ : state) {
    field.CutOneMore();
    const auto start = std::chrono::steady_clock::now();
    field.Field().SaveGame();
    double took = Ms(start);
    std::unique_ptr<BenchField> loaded;
    double load = 0;
    if (!LoadOnce(state.range(0), load, loaded) || loaded->Field().number2 != field.Field().number2) {
      state.SkipWithError("the field did not restore what was saved");
    }
    took += load;
    ms += took;
    state.SetIterationTime(took / 1000);
    loaded.reset();
  }
  Report(state, FileBytes(state.range(0)), ms);
}

void BM_DurableWrite(benchmark::State& state) {
  const std::string stream = SaveCodec::Write(Zones(state.range(0)));
  const auto path = BenchDir() / "durable.dat";
  double ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!platform::WriteFileAtomic(path, stream)) state.SkipWithError("the write failed");
    const double took = Ms(start);
    ms += took;
    state.SetIterationTime(took / 1000);
  }
  Report(state, stream.size(), ms);
}

BENCHMARK(BM_SaveZones)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StreamZones)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadZones)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseZones)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FieldSave)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FieldLoad)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FieldSaveLoad)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_DurableWrite)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
