// Sound effects and the looping background tune, synthesised and encoded as
// mp3 with LAME.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Classes/AssetCatalogue.h"
#include "tools/assetgen/generators.h"

namespace assetgen {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

std::vector<uint8_t> EncodeMp3(const std::vector<float>& samples) {
  lame_global_flags* lame = lame_init();
  lame_set_num_channels(lame, 1);
  lame_set_in_samplerate(lame, kRate);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, 96);
  lame_set_quality(lame, 5);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    return {};
  }
  std::vector<short> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 30000));
  }
  std::vector<uint8_t> out(pcm.size() * 5 / 4 + 7200 + 8192);
  int n = lame_encode_buffer(lame, pcm.data(), nullptr, static_cast<int>(pcm.size()), out.data(),
                             static_cast<int>(out.size()));
  int tail =
      n >= 0 ? lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n) : -1;
  lame_close(lame);
  if (n < 0 || tail < 0) return {};
  out.resize(static_cast<size_t>(n) + static_cast<size_t>(tail));
  return out;
}

// A bell-like tone: partials with an exponential decay.
void Tone(std::vector<float>& out, double start, double length, double freq, double gain,
          double decay) {
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  if (out.size() < first + count) out.resize(first + count, 0.0f);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / 0.005);
    const double release = std::min(1.0, (length - t) / 0.02);  // reaches zero at the end
    const double env = attack * release * std::exp(-t * decay);
    const double v = std::sin(2 * kPi * freq * t) + 0.3 * std::sin(4 * kPi * freq * t) +
                     0.1 * std::sin(6 * kPi * freq * t);
    out[first + i] += static_cast<float>(gain * env * v / 1.4);
  }
}

std::vector<float> Click() {
  std::vector<float> s;
  Tone(s, 0, 0.08, 1200, 0.6, 40);
  return s;
}
std::vector<float> MainClick() {
  std::vector<float> s;
  Tone(s, 0, 0.12, 880, 0.5, 25);
  Tone(s, 0.06, 0.16, 1320, 0.45, 20);
  return s;
}
std::vector<float> Tap() {
  std::vector<float> s;
  Tone(s, 0, 0.1, 660, 0.55, 30);
  return s;
}
std::vector<float> SparkleSound() {
  std::vector<float> s;
  const double notes[] = {1568, 2093, 2637, 3136};
  for (int i = 0; i < 4; ++i) Tone(s, i * 0.06, 0.3, notes[i], 0.3, 12);
  return s;
}

// A gentle music-box tune of 24 bars at 92 bpm (62.6 s): an eight-bar theme,
// a second eight bars over other chords, and the theme again with a new
// ending. Melody, a soft arpeggio and a bass follow the chords; every note ends
// at zero inside the loop, so the loop starts and ends in silence and repeats
// without a click.
std::vector<float> Tune() {
  constexpr double kBeat = 60.0 / 92;
  constexpr int kBars = 24;
  const double length = kBars * 4 * kBeat;
  std::vector<float> s(static_cast<size_t>(length * kRate), 0.0f);
  // Chords as three notes (Hz) per bar: I vi IV V, then IV V iii vi, then I vi IV V.
  struct Chord {
    double root, third, fifth;
  };
  constexpr Chord kC = {261.6, 329.6, 392.0}, kAm = {220.0, 261.6, 329.6};
  constexpr Chord kF = {174.6, 220.0, 261.6}, kG = {196.0, 246.9, 293.7};
  constexpr Chord kEm = {164.8, 196.0, 246.9};
  const Chord bars[kBars] = {kC, kAm, kF, kG, kC, kAm, kF, kG, kF, kG,  kEm, kAm,
                             kF, kG,  kC, kG, kC, kAm, kF, kG, kC, kAm, kG,  kC};
  // The melody: per bar four steps through the chord, one octave up
  // (0 root, 1 third, 2 fifth, 3 root an octave higher, -1 rest).
  const int theme[8][4] = {{2, 3, 2, 1}, {1, 2, 0, -1}, {0, 1, 2, 3}, {2, 1, 0, -1},
                           {2, 3, 2, 1}, {3, 2, 1, -1}, {1, 2, 3, 2}, {1, 0, 2, -1}};
  const int second[8][4] = {{3, 2, 1, 2}, {2, 1, 0, -1}, {0, 2, 1, 2}, {3, -1, 2, -1},
                            {1, 2, 3, 2}, {2, 3, 1, -1}, {2, 1, 0, 1}, {2, -1, 1, -1}};
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = bars[bar];
    const double notes[4] = {c.root * 2, c.third * 2, c.fifth * 2, c.root * 4};
    const int(&line)[4] = (bar >= 8 && bar < 16) ? second[bar - 8] : theme[bar % 8];
    const double bar_start = bar * 4 * kBeat;
    for (int beat = 0; beat < 4; ++beat) {
      if (line[beat] < 0) continue;
      const bool last_note = bar == kBars - 1 && beat == 2;
      const double note_length = last_note ? 2 * kBeat * 0.95 : kBeat * 0.95;
      Tone(s, bar_start + beat * kBeat, note_length, notes[line[beat]], 0.22, 2.8);
    }
    // Arpeggio in eighths, quiet, an octave under the melody.
    const double arp[4] = {c.root, c.third, c.fifth, c.third};
    for (int eighth = 0; eighth < 8; ++eighth) {
      Tone(s, bar_start + eighth * kBeat / 2, kBeat * 0.48, arp[eighth % 4] * 2, 0.07, 6);
    }
    Tone(s, bar_start, 2 * kBeat * 0.97, c.root / 2, 0.16, 1.2);
    Tone(s, bar_start + 2 * kBeat, 2 * kBeat * 0.97, c.fifth / 2, 0.12, 1.2);
  }
  s.resize(static_cast<size_t>(length * kRate));
  s.front() = 0;
  s.back() = 0;
  return s;
}

}  // namespace

void AddSoundTasks(std::vector<Task>& tasks) {
  tasks.push_back({"sounds", [](AssetStore& store) {
                     store.Add(catalogue::kSoundClick, EncodeMp3(Click()));
                     store.Add(catalogue::kSoundClickMain, EncodeMp3(MainClick()));
                     store.Add(catalogue::kSoundObjectTap, EncodeMp3(Tap()));
                     store.Add(catalogue::kSoundParticle, EncodeMp3(SparkleSound()));
                   }});
  tasks.push_back({"sounds", [](AssetStore& store) {
                     store.Add(catalogue::kMusicBackground, EncodeMp3(Tune()));
                   }});
}

}  // namespace assetgen
