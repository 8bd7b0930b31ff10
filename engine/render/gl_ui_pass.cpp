/*
 * Turns a list of UI quads into premultiplied triangles and draws them into the bound framebuffer.
 * Most of the work in draw is done on the CPU before it touches GL's drawing state: each quad is
 * coloured, matched with a sampler, trimmed and rotated, then appended as six vertices to
 * vertices_, with runs_ recording which stretch of them shares one state. The vertices then go up
 * in one upload and each run becomes one draw call. Only neighbouring quads are merged, so later
 * quads still cover earlier ones.
 */
#include "engine/render/gl_ui_pass.h"

#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_attributes.h"
#include "engine/render/ui_quad_pixels.h"

namespace engine::render {
namespace {

// A quad's colour is the same at its four corners, and its w is 1: the
// colour needs no interpolation and the uv no perspective (which GLSL ES
// cannot turn off), the same values for less of a software rasteriser's
// work a pixel.
#define UI_VARYINGS \
  "#ifdef GL_ES\n" \
  "#define screen_space\n" \
  "#else\n" \
  "#define screen_space noperspective\n" \
  "#endif\n"

// The locations follow the field order of the vertex struct; the constructor describes the same
// layout to GL, so the three change together.
constexpr const char* vertex_source = UI_VARYINGS R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_projection;
screen_space out vec2 v_uv;
flat out vec4 v_colour;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

constexpr const char* plain_fragment_source = UI_VARYINGS R"(
flat in vec4 v_colour;
out vec4 o_colour;
void main() { o_colour = v_colour; }
)";

constexpr const char* textured_fragment_source = UI_VARYINGS R"(
screen_space in vec2 v_uv;
flat in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() { o_colour = texture(u_texture, v_uv) * v_colour; }
)";

// Up to this many texels a pixel, trilinear filtering takes at least half
// of the colour from the full-size level anyway (a nearest-mipmap filter
// keeps to that level up to here), so bilinear from it alone looks the same.
constexpr float full_size_texels_per_pixel = 1.41421356f;

// Neither filter passed here is a mipmap one, so while such a sampler is bound it overrides the
// texture's own filtering and only the full-size level is read.
GLuint make_sampler(GLint filter) {
  GLuint sampler = 0;
  glGenSamplers(1, &sampler);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return sampler;
}

}  // namespace

gl_ui_pass::shader_sources gl_ui_pass::ui_shader_sources() {
  return {vertex_source, plain_fragment_source, textured_fragment_source};
}

std::unique_ptr<gl_ui_pass> gl_ui_pass::create() {
  auto plain = gl_program::build("ui plain", vertex_source, plain_fragment_source);
  auto textured = gl_program::build("ui textured", vertex_source, textured_fragment_source);
  if (!plain || !textured) return nullptr;
  return std::unique_ptr<gl_ui_pass>(new gl_ui_pass(std::move(*plain), std::move(*textured)));
}

gl_ui_pass::gl_ui_pass(gl_program plain, gl_program textured)
    : plain_(std::move(plain)),
      textured_(std::move(textured)),
      plain_projection_(plain_.uniform("u_projection")),
      textured_projection_(textured_.uniform("u_projection")),
      texture_unit_(textured_.uniform("u_texture")) {
  glGenVertexArrays(1, &vertex_array_);
  glBindVertexArray(vertex_array_);
  // The vertex array refers to the buffer by name, so upload can later grow its store without the
  // attributes being set again.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.buffer());
  static_assert(sizeof(vertex) == sizeof(float) * 8, "vertex must be tightly packed");
  set_float_attributes(0, {2, 2, 4});
  glBindVertexArray(0);
  nearest_sampler_ = make_sampler(GL_NEAREST);
  full_size_sampler_ = make_sampler(GL_LINEAR);
}

gl_ui_pass::~gl_ui_pass() {
  glDeleteVertexArrays(1, &vertex_array_);
  glDeleteSamplers(1, &nearest_sampler_);
  glDeleteSamplers(1, &full_size_sampler_);
}

// The order of the tests matters: a pixel-exact quad shown one to one would also pass the second
// test, but needs the nearest texel. Otherwise 1.25 texels a pixel takes the bilinear sampler,
// while 2 gives 0, which leaves the texture's own filter in charge.
GLuint gl_ui_pass::sampler_for(const ui_quad& q, const gl_texture& texture) const {
  if (texture.use == texture_use::pixel_exact && shows_texels_one_to_one(q, texture.size)) return nearest_sampler_;
  if (texels_per_pixel(q, texture.size) <= full_size_texels_per_pixel) return full_size_sampler_;
  return 0;
}

void gl_ui_pass::draw(std::span<const ui_quad> quads, glm::ivec2 origin, glm::ivec2 viewport, const gl_textures& textures,
                      frame_stats& stats) {
  // Clearing keeps the vectors' memory, so the next frame's quads reuse it.
  vertices_.clear();
  runs_.clear();
  for (const auto& given : quads) {
    // Premultiplied to match the stored textures and the blend function below: (1, 0.5, 0) at
    // alpha 0.5 becomes (0.5, 0.25, 0, 0.5).
    const glm::vec4 colour(glm::vec3(given.colour) * given.colour.a, given.colour.a);
    if (colour.a <= 0.0f) continue;
    const gl_texture& texture = textures.find(given.texture);
    // An empty or unknown handle finds the white texture, and its quad then goes to the plain
    // program with its colour alone.
    const bool textured = texture.name != textures.white().name;
    const GLuint sampler = textured ? sampler_for(given, texture) : 0;
    // Snapping comes before trimming, so that the trim is worked out on the position actually
    // drawn.
    const ui_quad placed = textured && sampler == nearest_sampler_ ? on_whole_pixels(given) : given;
    // Only the part that can show anything of its texture: clear margins,
    // blended, change no pixel.
    std::optional<ui_quad> shown = placed;
    if (textured) {
      // The trim has to allow for texels the filter blends in from beside the sample. Sampler 0
      // means mipmapped only for a scaled texture; a pixel-exact one has no mipmaps and is read
      // bilinearly.
      const quad_sampling sampling = sampler == nearest_sampler_ ? quad_sampling::nearest
                                     : sampler == 0 && texture.use == texture_use::scaled ? quad_sampling::mipmapped
                                                                                          : quad_sampling::bilinear;
      shown = trimmed_to_shown(placed, texture.size, texture.coverage,
                               sample_reach(sampling, texels_per_pixel(placed, texture.size)));
      if (!shown) continue;
    }
    const ui_quad& q = *shown;
    // The pivot is a fraction of the quad: (0.5, 0.5) on a quad from (10, 10) to (30, 50) is the
    // point (20, 30).
    const glm::vec2 pivot = q.min + q.pivot * (q.max - q.min);
    const float angle = glm::radians(q.rotation_degrees);
    const float c = std::cos(angle), s = std::sin(angle);
    // Turns a corner anticlockwise about the pivot, with y up: at 90 degrees, an offset of (10, 0)
    // becomes (0, 10).
    auto place = [&](glm::vec2 corner) {
      const glm::vec2 d = corner - pivot;
      return pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    };
    // Picture rows run from the top; screen y runs up.
    const vertex bottom_left{place(q.min), {q.uv.min.x, q.uv.max.y}, colour};
    const vertex bottom_right{place({q.max.x, q.min.y}), {q.uv.max.x, q.uv.max.y}, colour};
    const vertex top_right{place(q.max), {q.uv.max.x, q.uv.min.y}, colour};
    const vertex top_left{place({q.min.x, q.max.y}), {q.uv.min.x, q.uv.min.y}, colour};
    const GLuint run_texture = textured ? texture.name : 0;
    const bool blended = textured || !written_unblended(q);
    // Only the last run is compared. Textures A, B, A therefore make three runs, since joining the
    // two A's would change what covers what.
    if (runs_.empty() || runs_.back().texture != run_texture || runs_.back().sampler != sampler ||
        runs_.back().blended != blended)
      runs_.push_back({run_texture, sampler, blended, GLint(vertices_.size()), 0});
    // Two triangles sharing the diagonal from bottom left to top right.
    vertices_.insert(vertices_.end(), {bottom_left, bottom_right, top_right, bottom_left, top_right, top_left});
    runs_.back().count += 6;
  }
  if (vertices_.empty()) return;

  // Quad coordinates are pixels from the viewport's own corner; the origin enters through
  // glViewport alone.
  const glm::mat4 projection = glm::ortho(0.0f, float(viewport.x), 0.0f, float(viewport.y));
  glViewport(origin.x, origin.y, viewport.x, viewport.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The textured program comes last and so stays current, which the texture unit's uniform and the
  // starting value of in_use both rely on.
  for (const gl_program* program : {&plain_, &textured_}) {
    glUseProgram(program->id());
    glUniformMatrix4fv(program == &plain_ ? plain_projection_ : textured_projection_, 1, GL_FALSE,
                       glm::value_ptr(projection));
  }
  glUniform1i(texture_unit_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertex_array_);
  buffer_.upload(GL_ARRAY_BUFFER, vertices_);
  // These two mirror the GL state set above, so that a run changes only what differs from the one
  // before.
  GLuint in_use = textured_.id();
  bool blending = true;
  for (const auto& r : runs_) {
    if (r.blended != blending) {
      if ((blending = r.blended)) glEnable(GL_BLEND);
      else glDisable(GL_BLEND);
    }
    const GLuint program = r.texture ? textured_.id() : plain_.id();
    if (program != in_use) glUseProgram(in_use = program);
    if (r.texture) {
      glBindTexture(GL_TEXTURE_2D, r.texture);
      glBindSampler(0, r.sampler);
    }
    glDrawArrays(GL_TRIANGLES, r.first, r.count);
  }
  // A sampler left on unit 0 would override the filtering of whatever texture is bound there next.
  glBindSampler(0, 0);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // Counts what was drawn: quads dropped as clear or trimmed away are not in it.
  stats.ui_draw_calls += int(runs_.size());
  stats.ui_quads += int(vertices_.size() / 6);
}

}  // namespace engine::render
