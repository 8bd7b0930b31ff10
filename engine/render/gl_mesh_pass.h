// The 3D pass's meshes: every built-in shape's geometry on the GPU at each
// level of detail, the generated models added to it, and one instanced draw
// per mesh and level present in a frame. Each instance is drawn at the
// level its size on the picture calls for. A frame is prepared once
// (prepare), then its casters drawn into the shadow map (draw_shadow_map,
// at the highest quality), then drawn: first what is opaque, then what is
// see-through, furthest first.
// Needs a current GL context for its whole life.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_shadow_map.h"
#include "engine/render/gl_stream.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/model_file.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"

namespace engine::render {

class gl_mesh_pass {
 public:
  // nullptr, logged, if the shaders do not build. `software_presets`: the
  // quality presets it draws with (quality.h).
  static std::unique_ptr<gl_mesh_pass> create(bool software_presets = false);
  // The lit program's shaders for a quality preset, without the version
  // line (gl_program adds it): what create() compiles, to check elsewhere.
  struct shader_sources {
    std::string vertex, fragment;
  };
  static shader_sources lit_shader_sources(const quality_preset& quality);
  ~gl_mesh_pass();
  gl_mesh_pass(const gl_mesh_pass&) = delete;
  gl_mesh_pass& operator=(const gl_mesh_pass&) = delete;

  // The model's levels go to the GPU; its id for mesh_instance::model_mesh.
  model_id add_model(const model_data& model);

  // What becomes of the still opaque instances (still_picture_key.h) in a
  // frame: drawn with the rest, drawn apart (draw_still, into the kept
  // picture), or not drawn at all, the kept picture showing them. Their
  // contact shadows and shadow casting are the same either way.
  enum class still_part : std::uint8_t { with_the_rest, apart, kept };
  // Sorts this frame's instances into their draws and uploads them.
  // `pixels_per_unit`: how many of the target's pixels a length of one
  // across the view covers at a depth of one (the projection's vertical
  // scale times half the target's height).
  void prepare(const scene_draw_list& scene, const glm::mat4& view_projection, float pixels_per_unit,
               still_part still = still_part::with_the_rest);
  // Marks, one flag per scene mesh, the still see-through instances that
  // nothing drawn each frame (a moving instance, moving glass, a line) can
  // lie behind as the camera sees them (seen_through.h): the kept picture
  // holds those too, blended over its opaque parts and backdrop, where
  // prepare() is told the picture is drawn apart or kept. Called before
  // prepare() in such frames; still_picture_key() reads the flags. The
  // contact shadows are left out of the test: one that reaches under kept
  // glass darkens the glass's tint over it too (a coin at a machine's
  // glass wall).
  const std::vector<std::uint8_t>& choose_kept_glass(const scene_draw_list& scene);
  // The casters into `shadows` (bound and cleared by it); leaves its
  // framebuffer bound. Returns the light's view-projection, or nullopt
  // when nothing casts.
  std::optional<glm::mat4> draw_shadow_map(const scene_draw_list& scene, gl_shadow_map& shadows, frame_stats& stats);
  // Draws into the bound target with depth testing; adds to `stats`.
  // `shadow`: the shadow map and the light's view-projection it was drawn
  // with, when the quality has one.
  void draw(const scene_draw_list& scene, const glm::mat4& view_projection, const quality_preset& quality,
            const gl_shadow_map* shadow, const glm::mat4& light_view_projection, frame_stats& stats);
  // The still instances prepared apart; the same arguments.
  void draw_still(const scene_draw_list& scene, const glm::mat4& view_projection, const quality_preset& quality,
                  frame_stats& stats);
  // The kept glass (choose_kept_glass) into the picture drawn apart, over
  // its opaque parts and backdrop; the same arguments.
  void draw_still_see_through(const scene_draw_list& scene, const glm::mat4& view_projection,
                              const quality_preset& quality, frame_stats& stats);
  // The see-through meshes, over everything drawn; the same arguments.
  void draw_see_through(const scene_draw_list& scene, const glm::mat4& view_projection, const quality_preset& quality,
                        const gl_shadow_map* shadow, const glm::mat4& light_view_projection, frame_stats& stats);

  // The instances of this frame that want a contact shadow, with the box
  // each fills in the world: for the contact-shadow pass.
  struct footprint {
    glm::vec3 centre;  // the middle of the box's underside
    glm::vec2 half;    // half the box's extent along x and z
  };
  const std::vector<footprint>& footprints() const { return footprints_; }

 private:
  // What the GPU reads per instance; matches the shader's i_* inputs.
  struct instance_data {
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 colour;
    glm::vec2 material;  // shininess, emissive
  };
  struct mesh_buffers {
    GLuint vertex_array = 0, clear_vertex_array = 0, vertices = 0, indices = 0;
    std::unique_ptr<gl_stream> instances, see_through;
    GLsizei index_count = 0;
    int triangles = 0;
    // This frame's opaque instances, nearest first; reused.
    std::vector<instance_data> batch;
    std::vector<instance_data> clear_batch;  // see-through, furthest first
    std::vector<instance_data> still_batch;  // prepared apart, nearest first
    GLuint still_vertex_array = 0;
    std::unique_ptr<gl_stream> still;
    // Kept glass prepared apart, furthest first.
    std::vector<instance_data> still_clear_batch;
    GLuint still_clear_vertex_array = 0;
    std::unique_ptr<gl_stream> still_see_through;
    // The shadow casters drawn with this mesh into the shadow map: every
    // caster at its coarsest level, which a map's texels cannot tell from
    // the finest.
    std::vector<instance_data> shadow_batch;
    GLuint shadow_vertex_array = 0;
    std::unique_ptr<gl_stream> shadows;
  };
  // A drawable thing: a built-in shape or a model, with a slot per level.
  struct mesh_entry {
    std::array<int, mesh_detail_count> slot_of_level{};
    bool model = false;  // a generated model, whose levels change at other sizes
    glm::vec3 half_extent{0.5f};  // of its bounding box, centred on its origin
    glm::vec3 centre{0.0f};       // of its bounding box
    float round_reach = 0.0f;     // of its vertices from the upright line through centre
    std::vector<glm::vec3> outline;  // its levels' vertices, each place once
  };

  struct depth_key {
    float depth;
    std::size_t index;  // in the scene's meshes
  };

  // The shaders of one way of lighting (a quality's lighting settings).
  struct lit_program {
    gl_program program;
    GLint view_projection, to_light, light_colour, to_fill, fill_colour, ambient, eye, light_view_projection,
        shadow_map;
  };

  gl_mesh_pass(gl_program depth_only);
  // nullptr, logged, if the shaders do not build.
  lit_program* program_for(const quality_preset& quality);
  // Binds the quality's program with this frame's light; false if it has none.
  bool use_program(const scene_draw_list& scene, const glm::mat4& view_projection, const quality_preset& quality,
                   const gl_shadow_map* shadow, const glm::mat4& light_view_projection);
  void upload_shapes();
  int upload(const mesh_data& data);
  const mesh_entry* entry_for(const mesh_instance& instance) const;
  static glm::vec3 round_half(const glm::mat4& model, const mesh_entry& entry);
  // Draws one batch of every mesh with the bound program.
  void draw_batches(std::vector<instance_data> mesh_buffers::*batch, GLuint mesh_buffers::*vertex_array,
                    frame_stats& stats);
  // The same, blended without writing depth, for glass.
  void draw_blended(std::vector<instance_data> mesh_buffers::*batch, GLuint mesh_buffers::*vertex_array,
                    frame_stats& stats);

  std::array<std::unique_ptr<lit_program>, 16> programs_;
  gl_program depth_only_;
  GLint depth_view_projection_;
  std::vector<depth_key> by_depth_;  // this frame's instances, reused
  std::vector<mesh_buffers> meshes_;
  std::array<mesh_entry, mesh_kind_count> shapes_;
  std::vector<mesh_entry> models_;  // model id n is entry n - 1
  std::vector<footprint> footprints_;
  std::vector<std::uint8_t> kept_glass_;  // per scene mesh, from choose_kept_glass
  glm::vec3 caster_low_{0.0f}, caster_high_{0.0f};
  bool any_caster_ = false;
};

}  // namespace engine::render
