// The mesh shaders of every quality preset, checked as GLSL ES 3.00, the
// language of the browser build (WebGL 2), by Khronos' reference compiler.
// The browser build's own run compiles only the presets of the device it
// meets (a software rasteriser's, in the tests' headless browser); these are
// all of them, the shadow-mapped, per-pixel ones a phone's GPU gets included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/render/gl_mesh_pass.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_still_picture.h"
#include "engine/render/gl_ui_pass.h"
#include "engine/render/quality.h"

namespace {

namespace fs = std::filesystem;
using namespace engine::render;

// glslangValidator's verdict on one file (its stage from the extension):
// empty when it compiles, else what the compiler said.
std::string compile_errors(const fs::path& file, const std::string& source) {
  std::ofstream(file) << gles_shader_header() << source;
  const std::string command = "glslangValidator " + file.string() + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "glslangValidator did not start";
  std::string out;
  std::array<char, 512> chunk{};
  while (std::fgets(chunk.data(), int(chunk.size()), pipe.get())) out += chunk.data();
  const int status = pclose(pipe.release());
  return status == 0 ? std::string() : out.empty() ? "exit status " + std::to_string(status) : out;
}

TEST(gles_shaders, every_presets_mesh_shaders_the_still_picture_and_the_ui_compile_as_glsl_es_300) {
  ASSERT_EQ(std::system("glslangValidator --version > /dev/null 2>&1"), 0)
      << "glslangValidator is missing (Debian's glslang-tools; scripts/setup installs it)";
  const fs::path dir = fs::temp_directory_path() / ("pelmo_gles_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (bool software : {false, true})
    for (int level = lowest_quality; level <= highest_quality + 1; ++level) {
      // The level past the highest: the highest without its shadow map, for
      // a driver that refuses one.
      quality_preset preset = quality_preset_for(std::min(level, highest_quality), software);
      if (level > highest_quality) preset.shadow_map = false;
      const auto sources = gl_mesh_pass::lit_shader_sources(preset);
      const std::string name = (software ? "software_" : "gpu_") + std::to_string(level);
      EXPECT_EQ(compile_errors(dir / (name + ".vert"), sources.vertex), "") << name << " vertex shader";
      EXPECT_EQ(compile_errors(dir / (name + ".frag"), sources.fragment), "") << name << " fragment shader";
    }
  // What puts the kept still picture back where it cannot be copied (the
  // browser's page).
  const auto still = gl_still_picture::put_back_shader_sources();
  EXPECT_EQ(compile_errors(dir / "still.vert", still.vertex), "") << "still picture vertex shader";
  EXPECT_EQ(compile_errors(dir / "still.frag", still.fragment), "") << "still picture fragment shader";
  // The UI's, whose interpolation qualifiers differ between the two
  // languages.
  const auto ui = gl_ui_pass::ui_shader_sources();
  EXPECT_EQ(compile_errors(dir / "ui.vert", ui.vertex), "") << "UI vertex shader";
  EXPECT_EQ(compile_errors(dir / "ui_plain.frag", ui.plain_fragment), "") << "UI plain fragment shader";
  EXPECT_EQ(compile_errors(dir / "ui_textured.frag", ui.textured_fragment), "") << "UI textured fragment shader";
  fs::remove_all(dir);
}

}  // namespace
