// Building blocks for synthesised sounds at the tool's sample rate: tones,
// noise, envelopes and simple filters over plain sample buffers (-1..1).
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

using samples = std::vector<float>;

int sample_count(float seconds);

// A sine whose frequency glides from f0 to f1 Hz over the buffer.
samples sine_glide(float seconds, float f0, float f1);
// A frequency-modulated tone: carrier f, modulator f * ratio, index decaying
// from index to 0, the classic bell and clink.
samples fm_tone(float seconds, float f, float ratio, float index);
// White noise from a fixed seed, so every build draws the same sound.
samples noise(float seconds, std::uint32_t seed);

// Attack and exponential decay (decay is the time to fall to about 37 %).
void envelope(samples& s, float attack, float decay);
// A band-pass sweep from f0 to f1 Hz (a resonant state-variable filter).
void band_sweep(samples& s, float f0, float f1, float resonance);
// Adds src into dst starting at offset seconds, scaled by gain; grows dst.
void mix_in(samples& dst, const samples& src, float offset, float gain = 1.0f);
// Short fades at both ends so the sound neither starts nor stops with a click.
void fade_ends(samples& s, float seconds = 0.004f);
// Scales the buffer so that its loudest sample is at peak (linear, 0..1).
void normalise(samples& s, float peak);

}  // namespace assets
