/*
 * Builds two looping tunes by adding short synthesised notes into a buffer of fixed length. Each
 * voice function returns one note as its own sample buffer, and loop::add scales it by a gain and
 * sums it in at a given beat, so layers can be added in whatever order reads best. menu_music and
 * stage_music keep their scores as tables of chords and melody notes and walk them in turn. Levels
 * are settled last, when synthesise_music normalises each finished mix.
 */
#include "tools/music.h"

#include <cmath>
#include <numbers>

#include "tools/synth.h"
#include "tools/wav_file.h"

namespace assets {

namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;

// MIDI note 69 is 440 Hz and 12 steps double or halve the pitch, so 57 gives 220 and 81 gives 880.
float hz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// A loop of `beats` beats: mixes wrap round its end onto its start.
struct loop {
  float beat_seconds;
  samples out;

  // The length is fixed here: 32 beats at 96 a minute make 20 seconds. beats must be positive,
  // because add takes indices modulo out.size().
  loop(float bpm, int beats) : beat_seconds(60.0f / bpm), out(static_cast<std::size_t>(sample_count(beats * 60.0f / bpm))) {}

  void add(const samples& s, float beat, float gain) {
    // Worked out from beat zero each time, so rounding to whole samples does not build up along
    // the loop.
    const std::size_t start = static_cast<std::size_t>(sample_count(beat * beat_seconds));
    // The last menu note starts at 17.5 s and lasts 2.9 s in a 20 s loop, so its final 0.4 s is
    // summed onto the opening samples.
    for (std::size_t i = 0; i < s.size(); ++i) out[(start + i) % out.size()] += s[i] * gain;
  }
};

samples tone(float seconds, float f, float ratio, float index, float attack, float decay) {
  samples s = fm_tone(seconds, f, ratio, index);
  envelope(s, attack, decay);
  return s;
}

// Soft sine with its octave, faded in slowly: the pad's voice.
samples pad_voice(float seconds, float f) {
  samples s(static_cast<std::size_t>(sample_count(seconds)));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(sample_rate);
    // The two ramps multiply, so a note shorter than 0.9 s would not reach full level. The fall is
    // timed back from the end of the note.
    const float rise = std::min(1.0f, t / 0.4f), fall = std::min(1.0f, (seconds - t) / 0.5f);
    s[i] = (std::sin(two_pi * f * t) + 0.3f * std::sin(two_pi * 2 * f * t)) * rise * std::max(fall, 0.0f);
  }
  return s;
}

samples bass(float seconds, float f) {
  samples s(static_cast<std::size_t>(sample_count(seconds)));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(sample_rate);
    s[i] = std::sin(two_pi * f * t) + 0.25f * std::sin(two_pi * 2 * f * t);
  }
  // The decay follows the length: the menu's 1.125 s note gets about 0.51 s, the stage's 0.44 s
  // note about 0.2 s.
  envelope(s, 0.01f, seconds * 0.45f);
  return s;
}

samples kick() {
  samples s = sine_glide(0.2f, 140, 45);
  envelope(s, 0.002f, 0.06f);
  return s;
}

samples hat(std::uint32_t seed) {
  samples s = noise(0.06f, seed);
  band_sweep(s, 8000, 7000, 2);
  envelope(s, 0.001f, 0.015f);
  return s;
}

// Both tunes read tones[0] to tones[2] unchecked, so a chord needs at least three.
struct chord {
  int root;              // the bass note (MIDI)
  std::vector<int> tones;  // the chord's notes around middle C
};

// 4 beats a bar: the pad holds the chord, the marimba walks up and down it
// in quarter notes, a soft bass on beats one and three, a melody over it.
samples menu_music() {
  const float bpm = 96;
  const std::vector<chord> bars = {{41, {65, 69, 72}}, {43, {67, 71, 74}}, {40, {64, 67, 71}}, {45, {64, 69, 72}},
                                   {41, {65, 69, 72}}, {43, {67, 71, 74}}, {36, {64, 67, 72}}, {36, {64, 67, 72}}};
  loop l(bpm, static_cast<int>(bars.size()) * 4);
  const float bar = 4 * l.beat_seconds;
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const float at = static_cast<float>(b) * 4;
    // Each pad outlasts its bar by 0.3 s, so it overlaps the slow rise of the next chord.
    for (int t : bars[b].tones) l.add(pad_voice(bar + 0.3f, hz(t - 12)), at, 0.12f);
    l.add(bass(l.beat_seconds * 1.8f, hz(bars[b].root)), at, 0.35f);
    l.add(bass(l.beat_seconds * 1.8f, hz(bars[b].root)), at + 2, 0.28f);
    const int walk[] = {0, 1, 2, 1};
    for (int q = 0; q < 4; ++q)
      l.add(tone(0.6f, hz(bars[b].tones[static_cast<std::size_t>(walk[q])] + 12), 4.0f, 0.7f, 0.003f, 0.16f),
            at + static_cast<float>(q), 0.16f);
  }
  // The melody: (beat, beats held, note).
  const float melody[][3] = {{0, 1.5f, 77}, {1.5f, 0.5f, 76}, {2, 2, 72}, {4, 1, 74}, {5, 1, 76}, {6, 2, 79},
                             {8, 1.5f, 76}, {9.5f, 0.5f, 74}, {10, 2, 72}, {12, 1, 72}, {13, 1, 74}, {14, 2, 76},
                             {16, 1.5f, 77}, {17.5f, 0.5f, 79}, {18, 2, 81}, {20, 1, 79}, {21, 1, 76}, {22, 2, 74},
                             {24, 1, 72}, {25, 1, 74}, {26, 1, 76}, {27, 1, 79}, {28, 4, 72}};
  // The held time scales with the tempo, but the extra 0.4 s of ring does not. Longer notes also
  // decay more slowly: 0.62 for four beats against 0.27 for half a beat.
  for (const auto& n : melody)
    l.add(tone(n[1] * l.beat_seconds + 0.4f, hz(static_cast<int>(n[2])), 2.0f, 0.9f, 0.01f, 0.22f + 0.1f * n[1]),
          n[0], 0.22f);
  return l.out;
}

// Brighter and busier: a kick on every beat, a hat between, bells in eighth
// notes up the chord, a bouncing bass and a bell melody.
samples stage_music() {
  const float bpm = 124;
  const std::vector<chord> bars = {{36, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {62, 67, 71}},
                                   {36, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {62, 67, 71}}};
  loop l(bpm, static_cast<int>(bars.size()) * 4);
  // Counts up through the 32 hats, from 5 to 36, so that no two share a seed, yet the sequence is
  // the same on each run.
  std::uint32_t seed = 5;
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const float at = static_cast<float>(b) * 4;
    for (int q = 0; q < 4; ++q) {
      l.add(kick(), at + static_cast<float>(q), 0.5f);
      l.add(hat(seed++), at + static_cast<float>(q) + 0.5f, 0.12f);
    }
    const int root = bars[b].root;
    // Pairs of beat within the bar and semitones above the root: 12 is an octave, 7 a fifth.
    const float bass_line[][2] = {{0, 0}, {1.5f, 12}, {2, 0}, {3, 7}};
    for (const auto& n : bass_line) l.add(bass(l.beat_seconds * 0.9f, hz(root + static_cast<int>(n[1]))), at + n[0], 0.3f);
    for (int e = 0; e < 8; ++e) {
      // The index cycles through three notes while the octave jumps at the half bar, so {60, 64,
      // 67} gives 60, 64, 67, 60, 76, 79, 72, 76.
      const int t = bars[b].tones[static_cast<std::size_t>(e % 3)] + (e >= 4 ? 12 : 0);
      l.add(tone(0.35f, hz(t + 12), 3.0f, 1.0f, 0.002f, 0.08f), at + 0.5f * static_cast<float>(e), 0.07f);
    }
  }
  const float melody[][3] = {{0, 1, 79}, {1, 0.5f, 76}, {1.5f, 0.5f, 79}, {2, 1, 81}, {3, 1, 79}, {4, 1.5f, 76},
                             {5.5f, 0.5f, 74}, {6, 2, 72}, {8, 1, 77}, {9, 0.5f, 76}, {9.5f, 0.5f, 77}, {10, 1, 79},
                             {11, 1, 81}, {12, 1, 79}, {13, 1, 76}, {14, 2, 74}, {16, 1, 79}, {17, 0.5f, 76},
                             {17.5f, 0.5f, 79}, {18, 1, 84}, {19, 1, 83}, {20, 1, 81}, {21, 1, 79}, {22, 2, 76},
                             {24, 1, 77}, {25, 1, 76}, {26, 1, 74}, {27, 1, 71}, {28, 4, 72}};
  for (const auto& n : melody)
    l.add(tone(n[1] * l.beat_seconds + 0.3f, hz(static_cast<int>(n[2])), 2.0f, 1.4f, 0.005f, 0.15f + 0.08f * n[1]),
          n[0], 0.2f);
  return l.out;
}

}  // namespace

std::vector<named_sound> synthesise_music() {
  std::vector<named_sound> out{{"music_menu", menu_music()}, {"music_stage", stage_music()}};
  // No fades at the ends: the loop is continuous across them.
  for (auto& m : out) normalise(m.data, music_peak);
  return out;
}

}  // namespace assets
