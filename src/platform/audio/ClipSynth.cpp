#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = ClipSynth::kSampleRate;

using Buffer = std::vector<double>;

Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(std::lround(seconds * kRate)), 0.0); }
double T(size_t i) { return static_cast<double>(i) / kRate; }

// A small deterministic generator: each recipe has its own seed, so clips never change
// between runs and do not disturb the game's random sequence.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
  double Next() {  // uniform in [-1, 1]
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<double>(s_) / 2147483647.5 - 1.0;
  }
  double Unit() { return 0.5 * (Next() + 1.0); }

 private:
  uint32_t s_;
};

// RBJ biquad. Coefficients may be changed per sample for sweeps.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  void BandPass(double freq, double q) {
    double w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0 = alpha / a0;
    b1 = 0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }
  void LowPass(double freq, double q = 0.7071) {
    double w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    b0 = (1 - c) / 2 / a0;
    b1 = (1 - c) / a0;
    b2 = b0;
    a1 = -2 * c / a0;
    a2 = (1 - alpha) / a0;
  }
  void HighPass(double freq, double q = 0.7071) {
    double w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    b0 = (1 + c) / 2 / a0;
    b1 = -(1 + c) / a0;
    b2 = b0;
    a1 = -2 * c / a0;
    a2 = (1 - alpha) / a0;
  }
  double Run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Filters a one-shot in place.
void Filter(Buffer& b, Biquad f) {
  for (double& s : b) s = f.Run(s);
}

// Filters a loop as if it repeated forever: a first pass round the buffer settles the
// filter's state, the second pass keeps its output, so the end flows into the start.
void FilterLoop(Buffer& b, Biquad f) {
  for (double s : b) f.Run(s);
  for (double& s : b) s = f.Run(s);
}

// Attack by a raised-cosine ramp, then exponential decay with time constant `tau`.
double Env(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
  return std::exp(-(t - attack) / tau);
}

// Adds `f(t)` for t from 0 at sample `start`, wrapping past the end when `wrap` (loops).
void AddAt(Buffer& b, double startSeconds, double lengthSeconds, bool wrap, const std::function<double(double)>& f) {
  auto start = static_cast<long>(std::lround(startSeconds * kRate));
  auto n = static_cast<long>(std::lround(lengthSeconds * kRate));
  auto size = static_cast<long>(b.size());
  for (long i = 0; i < n; ++i) {
    long j = start + i;
    if (wrap) j = ((j % size) + size) % size;
    if (j < 0 || j >= size) continue;
    b[static_cast<size_t>(j)] += f(T(static_cast<size_t>(i)));
  }
}

// Raised-cosine fades at both ends: one-shots start and end on silence.
void FadeEdges(Buffer& b, double in, double out) {
  size_t nIn = std::min(b.size(), static_cast<size_t>(in * kRate));
  size_t nOut = std::min(b.size(), static_cast<size_t>(out * kRate));
  for (size_t i = 0; i < nIn; ++i) b[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(nIn));
  for (size_t i = 0; i < nOut; ++i)
    b[b.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(nOut));
}

void Normalize(Buffer& b, double peak) {
  double m = 0;
  for (double s : b) m = std::max(m, std::abs(s));
  if (m > 0)
    for (double& s : b) s *= peak / m;
}

// Removes any constant offset, which would otherwise click when a sound starts or stops.
void RemoveDc(Buffer& b) {
  double mean = 0;
  for (double s : b) mean += s;
  mean /= static_cast<double>(std::max<size_t>(1, b.size()));
  for (double& s : b) s -= mean;
}

std::vector<int16_t> ToPcm(const Buffer& b) {
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(b[i], -1.0, 1.0) * 32767.0));
  return out;
}

// ---- loops: every periodic part has a whole number of cycles in the loop ----

// A small single-cylinder engine: a firing pulse per cycle ringing through two exhaust
// resonances, a soft harmonic body and a breath of exhaust noise pumped by the firing.
Buffer MowerEngine() {
  const double length = 2.0, f0 = 27.0;  // 54 firings per loop
  Buffer b = Silence(length);
  Noise rnd(11);
  const int cycles = static_cast<int>(length * f0);
  for (int k = 0; k < cycles; ++k) {
    double a = 1.0 + 0.14 * rnd.Next();
    double detune = 1.0 + 0.02 * rnd.Next();
    AddAt(b, k / f0, 0.06, true, [=](double t) {
      return a * (std::exp(-t / 0.011) * std::sin(2 * kPi * 150 * detune * t) +
                  0.45 * std::exp(-t / 0.005) * std::sin(2 * kPi * 410 * detune * t));
    });
  }
  for (size_t i = 0; i < b.size(); ++i) {
    double t = T(i), body = 0;
    for (int h = 1; h <= 10; ++h) body += std::sin(2 * kPi * h * f0 * t + 0.7 * h) / std::pow(h, 1.3);
    b[i] += 0.28 * body;
  }
  Buffer hiss(b.size());
  for (double& s : hiss) s = rnd.Next();
  Biquad bp;
  bp.BandPass(950, 0.8);
  FilterLoop(hiss, bp);
  for (size_t i = 0; i < b.size(); ++i) {
    double phase = std::fmod(T(i) * f0, 1.0);
    b[i] += 0.5 * hiss[i] * (0.35 + std::exp(-phase * 6.0));
  }
  // Saturation rounds the firing peaks off: a fuller buzz, audible at a low volume.
  Normalize(b, 1.0);
  for (double& s : b) s = std::tanh(1.8 * s);
  Biquad lp;
  lp.LowPass(2600);
  FilterLoop(b, lp);
  RemoveDc(b);
  Normalize(b, 0.75);
  return b;
}

// A four-cylinder car engine: smoother, higher firing with a growl an octave below.
Buffer CarEngine() {
  const double length = 2.0, f0 = 46.0, sub = 23.0;  // 92 and 46 cycles per loop
  Buffer b = Silence(length);
  Noise rnd(23);
  const int cycles = static_cast<int>(length * f0);
  for (int k = 0; k < cycles; ++k) {
    double a = (k % 2 ? 0.85 : 1.0) * (1.0 + 0.06 * rnd.Next());
    AddAt(b, k / f0, 0.05, true, [=](double t) {
      return a * (std::exp(-t / 0.008) * std::sin(2 * kPi * 210 * t) +
                  0.35 * std::exp(-t / 0.004) * std::sin(2 * kPi * 620 * t));
    });
  }
  for (size_t i = 0; i < b.size(); ++i) {
    double t = T(i), body = 0;
    for (int h = 1; h <= 14; ++h) body += std::sin(2 * kPi * h * f0 * t + 1.1 * h) / std::pow(h, 1.1);
    b[i] += 0.35 * body + 0.3 * std::sin(2 * kPi * sub * t);
  }
  Buffer rasp(b.size());
  for (double& s : rasp) s = rnd.Next();
  Biquad bp;
  bp.BandPass(1300, 1.2);
  FilterLoop(rasp, bp);
  for (size_t i = 0; i < b.size(); ++i) {
    double phase = std::fmod(T(i) * f0, 1.0);
    b[i] += 0.35 * rasp[i] * (0.3 + std::exp(-phase * 5.0));
  }
  for (double& s : b) s = std::tanh(1.4 * s);
  Biquad lp;
  lp.LowPass(3200);
  FilterLoop(b, lp);
  RemoveDc(b);
  Normalize(b, 0.75);
  return b;
}

// Blades through grass: a bright rustle that swells and settles, little snips of cut
// stalks, and a faint whirr of the blades under it.
Buffer GrassLoop() {
  const double length = 2.0;
  Buffer b = Silence(length);
  Noise rnd(37);
  for (double& s : b) s = rnd.Next();
  Biquad hp;
  hp.HighPass(700);
  FilterLoop(b, hp);
  Biquad bp;
  bp.BandPass(2400, 0.6);
  FilterLoop(b, bp);
  Biquad lp;
  lp.LowPass(5200);
  FilterLoop(b, lp);
  // Swell: partials at whole multiples of the loop frequency (0.5 Hz).
  std::array<double, 4> phases{};
  for (double& p : phases) p = rnd.Unit() * 2 * kPi;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = T(i), m = 0;
    for (int k = 0; k < 4; ++k) m += std::sin(2 * kPi * 0.5 * (k * 3 + 2) * t + phases[static_cast<size_t>(k)]) / (k + 1);
    b[i] *= 0.75 + 0.2 * m;
  }
  for (int k = 0; k < 48; ++k) {
    double at = rnd.Unit() * length, a = 0.2 + 0.3 * rnd.Unit(), f = 3000 + 2000 * rnd.Unit();
    AddAt(b, at, 0.02, true, [=](double t) { return a * Env(t, 0.0005, 0.0025) * std::sin(2 * kPi * f * t); });
  }
  for (size_t i = 0; i < b.size(); ++i) {
    double t = T(i);
    b[i] += 0.05 * std::sin(2 * kPi * 110 * t) + 0.03 * std::sin(2 * kPi * 220 * t + 1.0);
  }
  RemoveDc(b);
  Normalize(b, 0.7);
  return b;
}

// Tyres on packed earth: a low rumble with pebbles crackling under it.
Buffer GroundLoop() {
  const double length = 2.0;
  Buffer b = Silence(length);
  Noise rnd(41);
  for (double& s : b) s = rnd.Next();
  Biquad lp;
  lp.LowPass(260);
  FilterLoop(b, lp);
  FilterLoop(b, lp);
  Normalize(b, 1.0);
  for (int k = 0; k < 30; ++k) {
    double at = rnd.Unit() * length, a = 0.12 + 0.25 * rnd.Unit(), f = 1800 + 1600 * rnd.Unit();
    AddAt(b, at, 0.02, true, [=](double t) { return a * Env(t, 0.0005, 0.002) * std::sin(2 * kPi * f * t); });
  }
  for (size_t i = 0; i < b.size(); ++i) b[i] += 0.12 * std::sin(2 * kPi * 70 * T(i));
  RemoveDc(b);
  Normalize(b, 0.7);
  return b;
}

// ---- one-shots ----

// A rising "bloop" for a coin landing in the bag.
Buffer LootPick() {
  Buffer b = Silence(0.2);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = T(i), f = 760 + 820 * (1 - std::exp(-t / 0.025));
    phase += 2 * kPi * f / kRate;
    b[i] = Env(t, 0.003, 0.05) * (std::sin(phase) + 0.25 * std::sin(2 * phase));
  }
  FadeEdges(b, 0.001, 0.02);
  Normalize(b, 0.8);
  return b;
}

// Two bright notes with a metallic ring: a coin sold.
Buffer SaleCoin() {
  Buffer b = Silence(0.6);
  auto note = [](double f, double tau) {
    return [=](double t) {
      double e = Env(t, 0.002, tau);
      return e * (std::sin(2 * kPi * f * t) + 0.3 * std::sin(2 * kPi * 3 * f * t) / 3 +
                  0.15 * std::sin(2 * kPi * 2.76 * f * t) * std::exp(-t / 0.05));
    };
  };
  AddAt(b, 0.0, 0.6, false, note(987.77, 0.05));
  AddAt(b, 0.075, 0.525, false, note(1318.5, 0.16));
  FadeEdges(b, 0.001, 0.05);
  Normalize(b, 0.8);
  return b;
}

// A crumbling wall: a low thump, a crunch darkening as it falls, bits of debris after.
Buffer WallBreak() {
  Buffer b = Silence(0.7);
  Noise rnd(53);
  double phase = 0, lowState = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = T(i), f = 52 + 75 * std::exp(-t / 0.04);
    phase += 2 * kPi * f / kRate;
    double thump = 0.9 * Env(t, 0.002, 0.12) * std::sin(phase);
    double cutoff = 400 + 3600 * std::exp(-t / 0.08);
    double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
    lowState += a * (rnd.Next() - lowState);
    b[i] = thump + 1.4 * Env(t, 0.001, 0.09) * lowState;
  }
  for (int k = 0; k < 14; ++k) {
    double at = 0.05 + 0.5 * rnd.Unit(), a = 0.35 * (1 - at / 0.6), f = 1800 + 1700 * rnd.Unit();
    AddAt(b, at, 0.03, false, [=](double t) { return a * Env(t, 0.0005, 0.006) * std::sin(2 * kPi * f * t); });
  }
  RemoveDc(b);
  FadeEdges(b, 0.001, 0.08);
  Normalize(b, 0.85);
  return b;
}

// A friendly two-tone car horn.
Buffer Horn() {
  Buffer b = Silence(0.55);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = T(i), s = 0;
    for (double f : {415.3, 523.25})
      for (int h = 1; h <= 8; ++h) s += std::sin(2 * kPi * h * f * t) / h;
    double e = t < 0.012 ? 0.5 - 0.5 * std::cos(kPi * t / 0.012) : 1.0;
    if (t > 0.47) e *= std::max(0.0, 1 - (t - 0.47) / 0.08);
    b[i] = e * std::tanh(0.6 * s);
  }
  Biquad lp;
  lp.LowPass(2400);
  Filter(b, lp);
  FadeEdges(b, 0.002, 0.01);
  Normalize(b, 0.7);
  return b;
}

// The blade knocking a vegetable: a short hollow thunk with a wet crunch on top.
Buffer VegetableHit() {
  Buffer b = Silence(0.25);
  Noise rnd(61);
  Buffer n(b.size()), c(b.size());
  for (size_t i = 0; i < b.size(); ++i) n[i] = c[i] = rnd.Next();
  Biquad bp;
  bp.BandPass(900, 1.5);
  Filter(n, bp);
  Biquad hp;
  hp.HighPass(3000);
  Filter(c, hp);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = T(i), f = 170 + 130 * std::exp(-t / 0.02);
    phase += 2 * kPi * f / kRate;
    b[i] = Env(t, 0.002, 0.05) * std::sin(phase) + 1.6 * Env(t, 0.001, 0.02) * n[i] +
           0.5 * Env(t, 0.0008, 0.01) * c[i];
  }
  FadeEdges(b, 0.001, 0.03);
  Normalize(b, 0.8);
  return b;
}

// A bell with a soft second partial (arpeggios of pickups and rewards).
std::function<double(double)> Bell(double f, double tau, double amp) {
  return [=](double t) {
    double e = amp * Env(t, 0.004, tau);
    return e * (std::sin(2 * kPi * f * t) + 0.3 * std::sin(2 * kPi * 2 * f * t) * std::exp(-t / (tau * 0.5)) +
                0.08 * std::sin(2 * kPi * 3.01 * f * t) * std::exp(-t / (tau * 0.3)));
  };
}

// A boost set free: a quick major arpeggio upwards.
Buffer BoostEnd() {
  Buffer b = Silence(0.75);
  const std::array<double, 4> notes{523.25, 659.25, 783.99, 1046.5};
  for (size_t k = 0; k < notes.size(); ++k) {
    double at = 0.085 * static_cast<double>(k);
    AddAt(b, at, 0.75 - at, false, Bell(notes[k], k + 1 == notes.size() ? 0.22 : 0.1, 1.0));
  }
  FadeEdges(b, 0.001, 0.08);
  Normalize(b, 0.8);
  return b;
}

// A key or an item found: a sparkling arpeggio with a glitter on top.
Buffer ItemPick() {
  Buffer b = Silence(0.85);
  const std::array<double, 4> notes{783.99, 987.77, 1174.66, 1567.98};
  for (size_t k = 0; k < notes.size(); ++k) {
    double at = 0.06 * static_cast<double>(k);
    AddAt(b, at, 0.85 - at, false, Bell(notes[k], 0.2, k + 1 == notes.size() ? 1.0 : 0.8));
  }
  AddAt(b, 0.18, 0.6, false, [](double t) {
    return 0.12 * Env(t, 0.02, 0.15) * std::sin(2 * kPi * 3135.96 * t) * (0.6 + 0.4 * std::sin(2 * kPi * 18 * t));
  });
  FadeEdges(b, 0.001, 0.1);
  Normalize(b, 0.8);
  return b;
}

// A soft, short tock under the finger.
Buffer ButtonClick() {
  Buffer b = Silence(0.07);
  Noise rnd(71);
  Buffer n(b.size());
  for (double& s : n) s = rnd.Next();
  Biquad bp;
  bp.BandPass(3000, 2.0);
  Filter(n, bp);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = T(i), f = 900 + 400 * std::exp(-t / 0.004);
    phase += 2 * kPi * f / kRate;
    b[i] = Env(t, 0.001, 0.012) * std::sin(phase) + 0.9 * Env(t, 0.0005, 0.004) * n[i];
  }
  FadeEdges(b, 0.0005, 0.015);
  Normalize(b, 0.7);
  return b;
}

// The mower turning into a car: a swept whoosh with an engine rising inside it.
Buffer CarWhoosh() {
  const double length = 0.9;
  Buffer b = Silence(length);
  Noise rnd(83);
  Biquad bp;
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = T(i);
    double centre = t < 0.35 ? 300 * std::pow(2500.0 / 300.0, t / 0.35) : 2500 * std::pow(600.0 / 2500.0, (t - 0.35) / 0.55);
    bp.BandPass(centre, 1.4);
    double e = std::pow(std::sin(kPi * t / length), 2.0) * (t < 0.35 ? 1.0 : 1.0 - 0.3 * (t - 0.35) / 0.55);
    double f = 80 + 160 * std::min(1.0, t / 0.6);
    phase += 2 * kPi * f / kRate;
    b[i] = e * (2.5 * bp.Run(rnd.Next()) + 0.3 * std::sin(phase) + 0.1 * std::sin(2 * phase));
  }
  FadeEdges(b, 0.002, 0.05);
  Normalize(b, 0.8);
  return b;
}

struct Recipe {
  std::string_view name;
  Buffer (*make)();
  bool loop;
};

constexpr std::array<Recipe, 13> kRecipes{{
    {"mower_engine", MowerEngine, true},
    {"car_engine", CarEngine, true},
    {"grass_loop", GrassLoop, true},
    {"ground_loop", GroundLoop, true},
    {"loot_pick", LootPick, false},
    {"sale_coin", SaleCoin, false},
    {"wall_break", WallBreak, false},
    {"horn", Horn, false},
    {"vegetable_hit", VegetableHit, false},
    {"boost_end", BoostEnd, false},
    {"item_pick", ItemPick, false},
    {"button_click", ButtonClick, false},
    {"car_whoosh", CarWhoosh, false},
}};

constexpr std::array<std::string_view, kRecipes.size()> kNames = [] {
  std::array<std::string_view, kRecipes.size()> n{};
  for (size_t i = 0; i < kRecipes.size(); ++i) n[i] = kRecipes[i].name;
  return n;
}();

const Recipe* Find(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace

std::span<const std::string_view> ClipSynth::Names() { return kNames; }

std::shared_ptr<AudioClip> ClipSynth::Make(std::string_view name) {
  const Recipe* r = Find(name);
  if (!r) return nullptr;
  return std::make_shared<AudioClip>(std::string(name), kSampleRate, ToPcm(r->make()));
}

bool ClipSynth::IsLoop(std::string_view name) {
  const Recipe* r = Find(name);
  return r && r->loop;
}

}  // namespace platform
