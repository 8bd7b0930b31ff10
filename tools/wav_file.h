// Writing synthesised sounds as 16-bit mono PCM WAV files.
#pragma once

#include <filesystem>
#include <vector>

namespace assets {

inline constexpr int sample_rate = 44100;

// Samples in -1..1 (clamped), one channel at sample_rate. False (and an error
// logged) when the file cannot be written.
bool write_wav(const std::filesystem::path& path, const std::vector<float>& samples);

}  // namespace assets
