#include "tools/sounds.h"

namespace assets {

namespace {

samples bell(float seconds, float f, float ratio, float index, float decay) {
  samples s = fm_tone(seconds, f, ratio, index);
  envelope(s, 0.003f, decay);
  return s;
}

// A prize lands in the tray: a quick rising three-note chime.
samples caught() {
  samples out;
  const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
  for (int i = 0; i < 4; ++i) mix_in(out, bell(0.45f, notes[i], 2.0f, 1.6f, 0.12f), i * 0.07f);
  return out;
}

// A short soft blip with a tiny click on top.
samples button() {
  samples s = sine_glide(0.09f, 1250, 700);
  envelope(s, 0.002f, 0.025f);
  samples tick = noise(0.012f, 7);
  band_sweep(tick, 3200, 3200, 3);
  envelope(tick, 0.0005f, 0.003f);
  mix_in(s, tick, 0, 0.6f);
  return s;
}

// Paying for a play: a coin drops in, then a bright two-note jingle.
samples play() {
  samples out = bell(0.15f, 2637, 1.41f, 2.5f, 0.04f);
  mix_in(out, bell(0.3f, 784, 1.0f, 1.0f, 0.09f), 0.09f);
  mix_in(out, bell(0.45f, 1046.5f, 1.0f, 1.0f, 0.14f), 0.19f);
  mix_in(out, bell(0.45f, 2093, 2.0f, 0.6f, 0.1f), 0.19f, 0.3f);
  return out;
}

// A whoosh of noise whose pitch sweeps from f0 to f1.
samples whoosh(float f0, float f1, std::uint32_t seed) {
  samples s = noise(0.36f, seed);
  band_sweep(s, f0, f1, 2.5f);
  envelope(s, 0.14f, 0.07f);
  return s;
}

// The next stage opens: a rising arpeggio into a held chord.
samples unlock() {
  samples out;
  const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
  for (int i = 0; i < 4; ++i) mix_in(out, bell(0.35f, notes[i], 1.0f, 1.4f, 0.1f), i * 0.1f);
  for (float f : notes) mix_in(out, bell(0.9f, f, 1.0f, 1.0f, 0.3f), 0.42f, 0.5f);
  return out;
}

// Sparkles: high pings scattered over half a second.
samples effect() {
  samples out;
  const float notes[] = {2349, 2637, 3136, 3520, 4186, 3136, 2637, 3520};
  for (int i = 0; i < 8; ++i) {
    mix_in(out, bell(0.2f, notes[i], 3.5f, 1.2f, 0.05f), i * 0.065f, 1.0f - i * 0.07f);
  }
  return out;
}

// Two coins touching: inharmonic metal partials, struck twice.
samples coin() {
  samples out = bell(0.25f, 2900, 1.41f, 3.0f, 0.05f);
  mix_in(out, bell(0.25f, 4100, 1.0f, 1.0f, 0.04f), 0, 0.4f);
  mix_in(out, bell(0.22f, 3100, 1.41f, 2.5f, 0.045f), 0.06f, 0.7f);
  return out;
}

// A coin dropping into the tray: a bright strike and a quick second bounce,
// pitched by `shift` so that a shower of coins is not one sample repeated.
samples coin_drop(float shift, float bounce) {
  samples out = bell(0.3f, 3300 * shift, 1.41f, 3.2f, 0.06f);
  mix_in(out, bell(0.3f, 5200 * shift, 1.0f, 1.2f, 0.035f), 0, 0.35f);
  mix_in(out, bell(0.2f, 3500 * shift, 1.41f, 2.4f, 0.03f), bounce, 0.45f);
  return out;
}

}  // namespace

std::vector<named_sound> synthesise_sounds() {
  std::vector<named_sound> out{
      {"catch", caught()},
      {"button", button()},
      {"play", play()},
      {"slide1", whoosh(350, 2600, 11)},
      {"slide2", whoosh(2600, 450, 23)},
      {"unlock", unlock()},
      {"effect", effect()},
      {"coin", coin()},
      {"coin_drop1", coin_drop(1.0f, 0.05f)},
      {"coin_drop2", coin_drop(0.89f, 0.07f)},
      {"coin_drop3", coin_drop(1.12f, 0.04f)},
  };
  for (auto& s : out) {
    fade_ends(s.data);
    normalise(s.data, sound_peak);
  }
  return out;
}

}  // namespace assets
