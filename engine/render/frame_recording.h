// Frames of play kept as data: what the scene side handed the renderer in a
// frame (the 3D draw list and the UI quads), so that the same frames can be
// drawn again later by the real renderer (bench/render_replay) and measured
// as players see them. Written by the recording renderer.
//
// A recording is a folder: `frames.bin` holds the frames in order,
// `texture-N.png` each texture a frame shows and `model-N.model` each
// generated model (model_file.h), written once, with the frame that first
// shows it. In frames.bin, after the word "PELMOREC" and the
// format number, come the mesh names (the numbers instances use), then the
// frames; numbers are kept as this machine holds them (little-endian
// floats), since a recording is read where it was made.
//
// Everything a draw list carries is recorded: a field added to draw_list.h
// is added to the writer and the reader here too, and to the format number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/frame_area.h"
#include "engine/render/image.h"
#include "engine/render/model_file.h"

namespace engine::render {

// 2: each mesh instance carries its flags (still); 1, without them, is
// still read, every instance then not still.
inline constexpr std::uint32_t frame_recording_format = 2;
inline constexpr std::uint32_t oldest_frame_recording_format = 1;

// A texture a frame shows for the first time: texture-`number`.png.
struct recorded_texture {
  std::uint32_t number = 0;
  texture_use use = texture_use::scaled;
};

// A model a frame shows for the first time: model-`number`.model.
struct recorded_model {
  std::uint32_t number = 0;
};

struct recorded_frame {
  double game_time = 0.0;
  frame_area area;
  glm::vec4 clear_colour{0.0f};
  // Each instance's model_mesh holds the recording's model number (from
  // 1; 0: none).
  scene_draw_list scene;
  bool has_scene = false;  // false for a frame that drew no 3D pass
  // Each quad's texture holds the recording's texture number (from 1; 0: none).
  std::vector<ui_quad> quads;
  std::vector<recorded_texture> new_textures;
  std::vector<recorded_model> new_models;
};

class frame_recording_writer {
 public:
  // Makes the folder (and any missing parents) and starts frames.bin; false,
  // logged, when it cannot.
  bool open(const std::filesystem::path& folder);
  bool is_open() const { return out_.is_open(); }
  // The frame's new textures must be written first. False, logged, when
  // the disk refuses; the recording then stops.
  bool write_frame(const recorded_frame& frame);
  bool write_texture(std::uint32_t number, const rgba_image& image);
  bool write_model(std::uint32_t number, const model_data& model);
  int frames_written() const { return frames_; }

 private:
  std::filesystem::path folder_;
  std::ofstream out_;
  int frames_ = 0;
};

class frame_recording_reader {
 public:
  // False, with the reason, when the folder holds no recording this build
  // reads.
  bool open(const std::filesystem::path& folder, std::string& error);
  // The next frame, or nullopt at the end or at a frame cut short (then
  // `error()` says so).
  std::optional<recorded_frame> next();
  const std::string& error() const { return error_; }
  std::optional<rgba_image> texture(std::uint32_t number) const;
  // nullopt, with the reason in `why`, when the file is missing or damaged.
  std::optional<model_data> model(std::uint32_t number, std::string& why) const;

 private:
  std::filesystem::path folder_;
  std::ifstream in_;
  std::vector<mesh_kind> meshes_;  // by the recording's mesh number
  std::uint32_t format_ = frame_recording_format;
  std::string error_;
};

}  // namespace engine::render
