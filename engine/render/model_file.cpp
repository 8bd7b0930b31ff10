/*
 * Turns models into bytes and back, and loads a folder of them. The bytes are the magic, the
 * version and the number of levels, then for each level its vertex count, index count, vertices
 * and indices, with no padding between. Decoding moves one reader through all of this in order;
 * the first thing wrong puts its reason in `why` and gives up the whole model. The folder loader
 * logs that reason and goes on to the next file.
 */
#include "engine/render/model_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/file_reading.h"
#include "engine/core/log.h"

namespace engine::render {
namespace {

// Files are little-endian, as is every machine the game builds for; the
// fields are copied as they lie in memory.
static_assert(std::endian::native == std::endian::little, "model files are read as little-endian");
// Vertices are copied whole, so the layout of mesh_vertex is the file format. This check catches a
// change of size only: swapping position and normal would pass it and still misread existing
// files, so such a change needs a new version number.
static_assert(sizeof(mesh_vertex) == 32, "a model file's vertex is 32 bytes");

constexpr char magic[4] = {'P', 'M', 'D', 'L'};
constexpr std::uint32_t version = 1;

void put(std::vector<std::byte>& out, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::byte*>(data);
  out.insert(out.end(), p, p + size);
}

void put_u32(std::vector<std::byte>& out, std::uint32_t v) { put(out, &v, sizeof v); }

// A cursor over bytes it does not own, which must outlive it. A failed take changes neither the
// target nor the position.
class reader {
 public:
  explicit reader(std::span<const std::byte> bytes) : bytes_(bytes) {}
  bool take(void* into, std::size_t size) {
    // at_ never passes the end, so the subtraction cannot wrap, while at_ + size could. With 10
    // bytes and at_ at 8, a u32 finds 2 left and fails.
    if (bytes_.size() - at_ < size) return false;
    std::memcpy(into, bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  bool u32(std::uint32_t& v) { return take(&v, sizeof v); }
  bool at_end() const { return at_ == bytes_.size(); }

 private:
  std::span<const std::byte> bytes_;
  std::size_t at_ = 0;
};

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::optional<mesh_data> decode_level(reader& in, int level, std::string& why) {
  std::uint32_t vertices = 0, indices = 0;
  if (!in.u32(vertices) || !in.u32(indices)) {
    why = "it ends inside level " + std::to_string(level) + "'s counts";
    return std::nullopt;
  }
  // Checked before the resizes below, so that a damaged count cannot ask for a huge allocation. An
  // index count of 100 is refused, being 33 triangles and one index over.
  if (vertices == 0 || vertices > max_model_vertices || indices == 0 || indices > max_model_indices ||
      indices % 3 != 0) {
    why = "level " + std::to_string(level) + " has " + std::to_string(vertices) + " vertices and " +
          std::to_string(indices) + " indices";
    return std::nullopt;
  }
  mesh_data m;
  m.vertices.resize(vertices);
  m.indices.resize(indices);
  if (!in.take(m.vertices.data(), vertices * sizeof(mesh_vertex)) ||
      !in.take(m.indices.data(), indices * sizeof(std::uint32_t))) {
    why = "it ends inside level " + std::to_string(level);
    return std::nullopt;
  }
  // Only the floats need checking, as any byte is a valid colour or surface value.
  for (const mesh_vertex& v : m.vertices)
    if (!finite(v.position) || !finite(v.normal)) {
      why = "level " + std::to_string(level) + " has a position or normal that is not a number";
      return std::nullopt;
    }
  // With 24 vertices the indices may run from 0 to 23; a larger one would make drawing read past
  // the vertex data.
  if (std::any_of(m.indices.begin(), m.indices.end(), [&](std::uint32_t i) { return i >= vertices; })) {
    why = "level " + std::to_string(level) + " has an index past its vertices";
    return std::nullopt;
  }
  return m;
}

}  // namespace

// One level of 24 vertices and 36 indices takes 12 + 8 + 768 + 144 = 932 bytes. The limits on
// counts are applied by decode_model, not here.
std::vector<std::byte> encode_model(const model_data& model) {
  std::vector<std::byte> out;
  put(out, magic, sizeof magic);
  put_u32(out, version);
  put_u32(out, std::uint32_t(model.levels.size()));
  for (const mesh_data& level : model.levels) {
    put_u32(out, std::uint32_t(level.vertices.size()));
    put_u32(out, std::uint32_t(level.indices.size()));
    put(out, level.vertices.data(), level.vertices.size() * sizeof(mesh_vertex));
    put(out, level.indices.data(), level.indices.size() * sizeof(std::uint32_t));
  }
  return out;
}

std::optional<model_data> decode_model(std::span<const std::byte> bytes, std::string& why) {
  reader in(bytes);
  char head[4] = {};
  std::uint32_t file_version = 0, levels = 0;
  if (!in.take(head, sizeof head) || std::memcmp(head, magic, sizeof magic) != 0) {
    why = "it is not a model file";
    return std::nullopt;
  }
  // A file that ends before its version is reported as version 0, since the failed read leaves the
  // variable alone.
  if (!in.u32(file_version) || file_version != version) {
    why = "its version is " + std::to_string(file_version) + ", not " + std::to_string(version);
    return std::nullopt;
  }
  if (!in.u32(levels) || levels < 1 || levels > std::uint32_t(max_model_levels)) {
    why = "it has " + std::to_string(levels) + " levels of detail";
    return std::nullopt;
  }
  model_data model;
  for (std::uint32_t l = 0; l < levels; ++l) {
    auto level = decode_level(in, int(l), why);
    if (!level) return std::nullopt;
    model.levels.push_back(std::move(*level));
  }
  // Leftover bytes mean that the counts and the data disagree, so the model is refused even though
  // its levels were readable.
  if (!in.at_end()) {
    why = "it has bytes after its last level";
    return std::nullopt;
  }
  return model;
}

std::vector<named_model> load_model_folder(const std::filesystem::path& folder) {
  std::vector<named_model> out;
  // Passing this keeps a folder that cannot be opened from throwing: the loop sees no entries and
  // the result is empty.
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().extension() == ".model") files.push_back(entry.path());
  // In name order, so every run hands the renderer the same models in the same order.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string why;
    const auto chars = read_whole_file(file, why);
    auto model = chars ? decode_model(std::as_bytes(std::span(chars->data(), chars->size())), why)
                       : std::nullopt;
    if (!model) {
      log_error("renderer: the model " + file.string() + " is left out: " + why);
      continue;
    }
    // The name is the file's without folder or extension: "tree.model" becomes "tree".
    out.push_back({file.stem().string(), std::move(*model)});
  }
  return out;
}

}  // namespace engine::render
