/*
 * Turns float samples into a WAV file in one forward pass: the sizes come from the sample count,
 * so the 44-byte header is written first and never patched.
 */
#include "tools/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/core/log.h"

namespace assets {

namespace {

// Splits by shifting, so the low byte comes first, as RIFF needs, whatever the host's byte order.
void put16(std::ofstream& out, std::uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

bool write_wav(const std::filesystem::path& path, const std::vector<float>& samples) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // Counts what follows this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header, then
  // the samples.
  put32(out, 36 + data_bytes);
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, sample_rate);
  put32(out, sample_rate * 2);  // bytes a second
  put16(out, 2);                // bytes a frame
  put16(out, 16);               // bits a sample
  out.write("data", 4);
  put32(out, data_bytes);
  for (float s : samples) {
    // Clamping first keeps the result within 16 bits: 2.0 gives 32767, -1.0 gives -32767, 0.5
    // gives 16384.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  // Stream errors stick, so this one test also catches a failed open.
  if (!out.good()) {
    engine::log_error("asset tool: cannot write " + path.string());
    return false;
  }
  return true;
}

}  // namespace assets
