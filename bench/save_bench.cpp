// Save-file speed: writing and reading a grass record of a million points (750,000 uncut,
// 250,000 cut), the largest a field is expected to get. Counters: "bytes" of the stream,
// "ms" per operation.
#include <benchmark/benchmark.h>

#include <chrono>

#include "save/NrbfReader.h"
#include "save/SaveCodec.h"

using SerializableTypes::SColor;
using SerializableTypes::SVector2;
using SerializableTypes::SVector3;

namespace {

constexpr size_t kUncut = 750'000;
constexpr size_t kCut = 250'000;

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

const ZonesData& MillionPoints() {
  static const ZonesData zones = [] {
    ZonesData z;
    Fill(kUncut, 0, z.positions, z.colors, z.indicies, z.normals, z.length);
    Fill(kCut, kUncut, z.positions2, z.colors2, z.indicies2, z.normals2, z.length2);
    z.number = int32_t(kUncut);
    z.number2 = int32_t(kCut);
    return z;
  }();
  return zones;
}

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void BM_SaveZones(benchmark::State& state) {
  const ZonesData& zones = MillionPoints();
  size_t bytes = 0;
  double ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::string stream = SaveCodec::Write(zones);
    ms += Ms(start);
    bytes = stream.size();
    benchmark::DoNotOptimize(stream.data());
  }
  state.counters["bytes"] = double(bytes);
  state.counters["ms"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SaveZones)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadZones(benchmark::State& state) {
  const std::string stream = SaveCodec::Write(MillionPoints());
  double ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    platform::Result<ZonesData> zones = SaveCodec::Read<ZonesData>(AsBytes(stream));
    ms += Ms(start);
    if (!zones) state.SkipWithError(zones.Error().c_str());
    benchmark::DoNotOptimize(&zones);
  }
  state.counters["bytes"] = double(stream.size());
  state.counters["ms"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadZones)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stream parse alone, without building the record.
void BM_ParseZones(benchmark::State& state) {
  const std::string stream = SaveCodec::Write(MillionPoints());
  double ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    platform::Result<NrbfDocument> doc = NrbfReader::Read(AsBytes(stream));
    ms += Ms(start);
    if (!doc) state.SkipWithError(doc.Error().c_str());
    benchmark::DoNotOptimize(&doc);
  }
  state.counters["bytes"] = double(stream.size());
  state.counters["ms"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ParseZones)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
