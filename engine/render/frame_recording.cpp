/*
 * Saves drawn frames to a folder and reads them back in the order written. The file frames.bin
 * holds a header with a table of mesh names, then one tagged record per frame up to the end of the
 * file; pictures and models lie beside it in files of their own, which the frames refer to by
 * number. The writer puts field after field and the reader gets them in the same order, with no
 * field names or sizes between them, so a change on one side needs the same change on the other.
 * Both sides need a successful open first.
 */
#include "engine/render/frame_recording.h"

#include <cstring>
#include <iterator>
#include <span>
#include <system_error>
#include <type_traits>

#include "engine/core/file_reading.h"
#include "engine/core/log.h"

namespace engine::render {

namespace {

constexpr char magic[8] = {'P', 'E', 'L', 'M', 'O', 'R', 'E', 'C'};
// Stored low byte first, as on a little-endian machine, the bytes 46 52 41 4d read as the text in
// a dump of the file.
constexpr std::uint32_t frame_tag = 0x4d415246;  // "FRAM"
// The bits of an instance's flags byte.
constexpr std::uint8_t still_flag = 1;
// A frame claiming more than this is damaged, not large.
constexpr std::uint32_t most_items = 1u << 22;

// Writer and reader both build file names here, so number 7 is texture-7.png to either.
std::string texture_file(std::uint32_t number) { return "texture-" + std::to_string(number) + ".png"; }
std::string model_file(std::uint32_t number) { return "model-" + std::to_string(number) + ".model"; }

// Copies the value's bytes as they lie in memory, in the machine's own byte order. Callers pass
// single fields rather than whole structs, which keeps struct padding out of the file. Errors are
// not looked at here: a failed stream stays failed, so one check after many puts is enough.
template <class T>
void put(std::ostream& out, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

// False when fewer bytes are left than the value needs.
template <class T>
bool get(std::istream& in, T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

// Checked before the caller resizes a vector to n, so that a damaged count cannot ask for a huge
// allocation. 4194304 items still pass, one more does not.
bool get_count(std::istream& in, std::uint32_t& n) { return get(in, n) && n <= most_items; }

void put_mesh(std::ostream& out, const mesh_instance& m) {
  put(out, static_cast<std::uint8_t>(m.mesh));
  put(out, m.model);
  put(out, m.colour);
  put(out, m.material.shininess);
  put(out, m.material.emissive);
  put(out, m.model_mesh);
  put(out, static_cast<std::uint8_t>(m.shadow));
  put(out, static_cast<std::uint8_t>(m.still ? still_flag : 0));
}

void put_quad(std::ostream& out, const ui_quad& q) {
  put(out, q.min);
  put(out, q.max);
  put(out, q.rotation_degrees);
  put(out, q.pivot);
  put(out, q.colour);
  put(out, q.texture.value);
  put(out, q.uv.min);
  put(out, q.uv.max);
}

bool get_quad(std::istream& in, ui_quad& q) {
  return get(in, q.min) && get(in, q.max) && get(in, q.rotation_degrees) && get(in, q.pivot) &&
         get(in, q.colour) && get(in, q.texture.value) && get(in, q.uv.min) && get(in, q.uv.max);
}

}  // namespace

// An error from create_directories is left in ec, because a folder that is not there shows up as
// the failed open of frames.bin just after. An earlier frames.bin in the folder is emptied.
bool frame_recording_writer::open(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  folder_ = folder;
  out_.open(folder / "frames.bin", std::ios::binary | std::ios::trunc);
  if (!out_) {
    log_error("frame recording: cannot write " + (folder / "frames.bin").string());
    return false;
  }
  out_.write(magic, sizeof magic);
  put(out_, frame_recording_format);
  put(out_, static_cast<std::uint32_t>(mesh_kind_count));
  // The names are written in the order of the enum, so the mesh byte of an instance is also an
  // index into this table.
  for (int k = 0; k < mesh_kind_count; ++k) {
    const std::string_view name = mesh_kind_name(static_cast<mesh_kind>(k));
    put(out_, static_cast<std::uint8_t>(name.size()));
    out_.write(name.data(), static_cast<std::streamsize>(name.size()));
  }
  frames_ = 0;
  return static_cast<bool>(out_.flush());
}

bool frame_recording_writer::write_texture(std::uint32_t number, const rgba_image& image) {
  if (!is_open()) return false;
  if (write_png(folder_ / texture_file(number), image)) return true;
  // With frames.bin closed, no later frame can be added that counts on the missing picture.
  out_.close();
  return false;
}

bool frame_recording_writer::write_model(std::uint32_t number, const model_data& model) {
  if (!is_open()) return false;
  const std::vector<std::byte> bytes = encode_model(model);
  std::ofstream file(folder_ / model_file(number), std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // This one test covers the opening, the write and the flush, since a stream that failed to open
  // ignores the write and stays failed.
  if (file.flush()) return true;
  log_error("frame recording: cannot write " + (folder_ / model_file(number)).string() + "; the recording stops");
  out_.close();
  return false;
}

bool frame_recording_writer::write_frame(const recorded_frame& f) {
  if (!is_open()) return false;
  put(out_, frame_tag);
  put(out_, f.game_time);
  put(out_, f.area.drawable);
  put(out_, f.area.origin);
  put(out_, f.area.size);
  put(out_, f.clear_colour);
  put(out_, static_cast<std::uint8_t>(f.has_scene));
  const camera_view& c = f.scene.camera;
  put(out_, c.position);
  put(out_, c.rotation);
  put(out_, c.vertical_fov_degrees);
  put(out_, c.near_plane);
  put(out_, c.far_plane);
  const directional_light& l = f.scene.light;
  put(out_, l.direction);
  put(out_, l.colour);
  put(out_, l.intensity);
  put(out_, l.ambient);
  put(out_, l.fill_direction);
  put(out_, l.fill_colour);
  put(out_, static_cast<std::uint8_t>(f.scene.background.has_value()));
  // The two colours are written even without a background, so this part of the record has one
  // length; the reader drops them when the byte before them is 0.
  const backdrop_gradient back = f.scene.background.value_or(backdrop_gradient{});
  put(out_, back.top);
  put(out_, back.bottom);
  put(out_, static_cast<std::uint32_t>(f.scene.meshes.size()));
  for (const mesh_instance& m : f.scene.meshes) put_mesh(out_, m);
  put(out_, static_cast<std::uint32_t>(f.scene.lines.size()));
  for (const line_segment& s : f.scene.lines) {
    put(out_, s.from);
    put(out_, s.to);
    put(out_, s.width);
    put(out_, s.colour);
  }
  put(out_, static_cast<std::uint32_t>(f.new_textures.size()));
  // Only the number and use go into the frame; the picture itself is written by write_texture.
  for (const recorded_texture& t : f.new_textures) {
    put(out_, t.number);
    put(out_, static_cast<std::uint8_t>(t.use));
  }
  put(out_, static_cast<std::uint32_t>(f.new_models.size()));
  for (const recorded_model& m : f.new_models) put(out_, m.number);
  put(out_, static_cast<std::uint32_t>(f.quads.size()));
  for (const ui_quad& q : f.quads) put_quad(out_, q);
  // Reports a failure of any put above. Flushing after every frame also hands the finished frames
  // to the system, so they do not wait in this stream's buffer.
  if (!out_.flush()) {
    log_error("frame recording: cannot write " + (folder_ / "frames.bin").string() + "; the recording stops");
    out_.close();
    return false;
  }
  ++frames_;
  return true;
}

bool frame_recording_reader::open(const std::filesystem::path& folder, std::string& error) {
  folder_ = folder;
  in_.open(folder / "frames.bin", std::ios::binary);
  if (!in_) {
    error = "no recording in " + folder.string() + " (frames.bin cannot be read)";
    return false;
  }
  char word[sizeof magic] = {};
  std::uint32_t format = 0, names = 0;
  // A file too short for the mark or the format number gets the same answer as one with other
  // contents.
  if (!in_.read(word, sizeof word) || std::memcmp(word, magic, sizeof magic) != 0 || !get(in_, format)) {
    error = (folder / "frames.bin").string() + " is not a frame recording";
    return false;
  }
  if (format < oldest_frame_recording_format || format > frame_recording_format) {
    error = (folder / "frames.bin").string() + " has format " + std::to_string(format) + ", this build reads " +
            std::to_string(oldest_frame_recording_format) + " to " + std::to_string(frame_recording_format);
    return false;
  }
  format_ = format;
  // An instance stores its mesh in one byte, hence the limit on the table.
  if (!get(in_, names) || names > 255) {
    error = (folder / "frames.bin").string() + " is cut short";
    return false;
  }
  meshes_.clear();
  // Translates the file's mesh numbers into this build's kinds by name. A mesh byte of 2 means the
  // third name in the file, whatever value the enum gives that mesh now, so reordering the enum
  // does not spoil old recordings.
  for (std::uint32_t k = 0; k < names; ++k) {
    std::uint8_t length = 0;
    std::string name;
    if (get(in_, length)) {
      name.resize(length);
      in_.read(name.data(), length);
    }
    // A name cut short by the end of the file is caught by the stream test, even if the part that
    // was read happens to match a mesh.
    const auto kind = mesh_kind_from_name(name);
    if (!in_ || !kind) {
      error = (folder / "frames.bin").string() + " names a mesh this build lacks: \"" + name + "\"";
      return false;
    }
    meshes_.push_back(*kind);
  }
  return true;
}

std::optional<recorded_frame> frame_recording_reader::next() {
  std::uint32_t tag = 0;
  // Running out here, between frames, ends the recording and leaves error_ untouched; running out
  // further on goes through cut, which sets it. That is how the two empty results differ.
  if (!get(in_, tag)) return std::nullopt;  // the end
  recorded_frame f;
  auto cut = [&]() -> std::optional<recorded_frame> {
    error_ = "a frame of " + (folder_ / "frames.bin").string() + " is cut short or damaged";
    return std::nullopt;
  };
  std::uint8_t has_scene = 0;
  camera_view& c = f.scene.camera;
  directional_light& l = f.scene.light;
  if (tag != frame_tag || !get(in_, f.game_time) || !get(in_, f.area.drawable) || !get(in_, f.area.origin) ||
      !get(in_, f.area.size) || !get(in_, f.clear_colour) ||
      !get(in_, has_scene) || !get(in_, c.position) || !get(in_, c.rotation) || !get(in_, c.vertical_fov_degrees) ||
      !get(in_, c.near_plane) || !get(in_, c.far_plane) || !get(in_, l.direction) || !get(in_, l.colour) ||
      !get(in_, l.intensity) || !get(in_, l.ambient) || !get(in_, l.fill_direction) || !get(in_, l.fill_colour))
    return cut();
  f.has_scene = has_scene != 0;
  std::uint8_t has_background = 0;
  backdrop_gradient back;
  if (!get(in_, has_background) || !get(in_, back.top) || !get(in_, back.bottom)) return cut();
  if (has_background) f.scene.background = back;
  std::uint32_t n = 0;
  if (!get_count(in_, n)) return cut();
  f.scene.meshes.resize(n);
  for (mesh_instance& m : f.scene.meshes) {
    // Formats below 2 have no flags byte; flags then keeps its 0 and the instance is not still.
    // From 2 on, 0 and 1 are accepted, while 2 has a bit unknown here and counts as damage.
    std::uint8_t mesh = 0, shadow = 0, flags = 0;
    // The mesh byte and the shadow byte are tested for range before one is used as an index and
    // the other is cast to its enum; a shadow of 3 is past contact and refused.
    if (!get(in_, mesh) || mesh >= meshes_.size() || !get(in_, m.model) || !get(in_, m.colour) ||
        !get(in_, m.material.shininess) || !get(in_, m.material.emissive) || !get(in_, m.model_mesh) ||
        !get(in_, shadow) || shadow > static_cast<std::uint8_t>(shadow_kind::contact) ||
        (format_ >= 2 && (!get(in_, flags) || (flags & ~still_flag) != 0)))
      return cut();
    m.mesh = meshes_[mesh];
    m.shadow = static_cast<shadow_kind>(shadow);
    m.still = (flags & still_flag) != 0;
  }
  if (!get_count(in_, n)) return cut();
  f.scene.lines.resize(n);
  for (line_segment& s : f.scene.lines)
    if (!get(in_, s.from) || !get(in_, s.to) || !get(in_, s.width) || !get(in_, s.colour)) return cut();
  if (!get_count(in_, n)) return cut();
  f.new_textures.resize(n);
  for (recorded_texture& t : f.new_textures) {
    std::uint8_t use = 0;
    if (!get(in_, t.number) || !get(in_, use) || use > static_cast<std::uint8_t>(texture_use::pixel_exact))
      return cut();
    t.use = static_cast<texture_use>(use);
  }
  if (!get_count(in_, n)) return cut();
  f.new_models.resize(n);
  for (recorded_model& m : f.new_models)
    if (!get(in_, m.number)) return cut();
  if (!get_count(in_, n)) return cut();
  f.quads.resize(n);
  for (ui_quad& q : f.quads)
    if (!get_quad(in_, q)) return cut();
  return f;
}

std::optional<rgba_image> frame_recording_reader::texture(std::uint32_t number) const {
  return read_image_file(folder_ / texture_file(number));
}

// On failure, why is handed on to the file reading or the decoding, whichever step fails. The span
// only views the bytes in raw, which lives until decode_model returns.
std::optional<model_data> frame_recording_reader::model(std::uint32_t number, std::string& why) const {
  const auto raw = read_whole_file(folder_ / model_file(number), why);
  if (!raw) return std::nullopt;
  return decode_model(std::as_bytes(std::span(raw->data(), raw->size())), why);
}

}  // namespace engine::render
