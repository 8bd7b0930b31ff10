/*
 * Gives audio tests a private folder, constant-level WAV files to play, and a way to wait for a
 * file and read it back as raw samples. The wait reports nothing on a timeout, so callers must
 * check what they read.
 */
#include "audio_fixture.h"

#include <fstream>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace audio_test {
namespace {

// Writes the low byte first whatever the host's order, as WAV requires: 44100 (0xAC44) becomes 44
// AC 00 00.
void put_u32(std::ofstream& out, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.write(b, 4);
}
void put_u16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

}  // namespace

// The process id keeps parallel runs apart; leftovers under the same name are cleared first.
scratch_folder::scratch_folder(const std::string& name)
    : path_(std::filesystem::temp_directory_path() /
            ("pelmo-" + name + "-" + std::to_string(::getpid()))) {
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(sounds());
}

scratch_folder::~scratch_folder() {
  // A throwing remove_all would end the program from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void scratch_folder::write_level_wav(const std::string& name, std::int16_t level,
                                     double seconds) const {
  constexpr std::uint32_t rate = 44100;
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  const std::uint32_t data_bytes = frames * 2;
  std::ofstream out(sounds() / (name + ".wav"), std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36.
  put_u32(out, 36 + data_bytes);
  out.write("WAVEfmt ", 8);
  put_u32(out, 16);
  put_u16(out, 1);  // PCM
  put_u16(out, 1);  // mono
  put_u32(out, rate);
  put_u32(out, rate * 2);
  put_u16(out, 2);
  put_u16(out, 16);
  out.write("data", 4);
  put_u32(out, data_bytes);
  for (std::uint32_t i = 0; i < frames; ++i) put_u16(out, static_cast<std::uint16_t>(level));
}

void wait_for_size(const std::filesystem::path& file, std::uintmax_t bytes,
                   std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // On failure file_size returns the largest value, so the error must be tested too.
    if (!ec && size >= bytes) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::vector<std::int16_t> read_samples(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::int16_t> out;
  // A missing file gives an empty result, and an odd last byte is dropped.
  std::int16_t s = 0;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) out.push_back(s);
  return out;
}

}  // namespace audio_test
