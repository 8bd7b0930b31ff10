/*
 * Generates and shapes sounds in plain float buffers. A generator (sine_glide, fm_tone or noise)
 * makes a buffer, envelope and band_sweep reshape it in place, and mix_in layers buffers on a
 * common timeline. fade_ends and normalise finish the sound, in that order, so that the peak is
 * measured on the faded samples.
 */
#include "tools/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/wav_file.h"

namespace assets {

namespace {
constexpr float two_pi = 2 * std::numbers::pi_v<float>;
}

int sample_count(float seconds) { return static_cast<int>(std::lround(seconds * sample_rate)); }

samples sine_glide(float seconds, float f0, float f1) {
  samples s(sample_count(seconds));
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / s.size();
    // Exponential glide sounds even across the octaves.
    float f = f0 * std::pow(f1 / f0, t);
    // Adding up the phase step by step keeps the wave continuous while f changes.
    phase += two_pi * f / sample_rate;
    s[i] = static_cast<float>(std::sin(phase));
  }
  return s;
}

samples fm_tone(float seconds, float f, float ratio, float index) {
  samples s(sample_count(seconds));
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / sample_rate;
    // By the end of the buffer the depth is down to exp(-6), about 0.25 % of index, whatever the
    // length.
    float depth = index * std::exp(-t * 6.0f / seconds);
    s[i] = std::sin(two_pi * f * t + depth * std::sin(two_pi * f * ratio * t));
  }
  return s;
}

samples noise(float seconds, std::uint32_t seed) {
  samples s(sample_count(seconds));
  // Xorshift never leaves a state of 0, so a zero seed is replaced by 1.
  std::uint32_t x = seed ? seed : 1;
  for (auto& v : s) {
    x ^= x << 13;  // xorshift32
    x ^= x >> 17;
    x ^= x << 5;
    v = static_cast<float>(x) / 4294967295.0f * 2.0f - 1.0f;
  }
  return s;
}

void envelope(samples& s, float attack, float decay) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / sample_rate;
    float gain = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    s[i] *= gain;
  }
}

void band_sweep(samples& s, float f0, float f1, float resonance) {
  float low = 0, band = 0;
  float damping = 1.0f / std::max(resonance, 0.5f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / s.size();
    float f = f0 * std::pow(f1 / f0, t);
    // Capping f at a sixth of the sample rate keeps k at or below 2 * sin(pi / 6) = 1, which keeps
    // the filter stable.
    float k =
        2 * std::sin(std::numbers::pi_v<float> * std::min(f, sample_rate / 6.0f) / sample_rate);
    low += k * band;
    float high = s[i] - low - damping * band;
    band += k * high;
    s[i] = band;
  }
}

void mix_in(samples& dst, const samples& src, float offset, float gain) {
  // The offset must not be negative, as the cast to an unsigned type would turn it into a huge
  // index.
  std::size_t start = static_cast<std::size_t>(sample_count(offset));
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

void fade_ends(samples& s, float seconds) {
  // Half the buffer at most, so the two fades never overlap. With 0 or 1 samples n is 0 and the
  // loop, with its division, is skipped.
  std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(sample_count(seconds)));
  for (std::size_t i = 0; i < n; ++i) {
    float g = static_cast<float>(i) / n;
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

void normalise(samples& s, float peak) {
  float loudest = 0;
  for (float v : s) loudest = std::max(loudest, std::abs(v));
  // Silence stays as it is; scaling it would divide by zero.
  if (loudest <= 0) return;
  for (float& v : s) v *= peak / loudest;
}

}  // namespace assets
