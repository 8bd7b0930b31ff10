/*
 * Converts scene components to and from their text names, and flattens the live objects into one
 * draw list. Each mesh or line part adds an entry, while the camera, light and backdrop are
 * single, taken from the first one met in live_objects order.
 */
#include "engine/render/scene_parts.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine::render {

std::string mesh_name::to_field_text() const { return std::string(mesh_kind_name(kind)); }

void mesh_name::from_field_text(std::string_view text) {
  auto k = mesh_kind_from_name(text);
  // Thrown before the assignment, so an unknown name leaves kind as it was.
  if (!k) throw field_error("no mesh \"" + std::string(text) + "\"");
  kind = *k;
}

std::string shadow_name::to_field_text() const {
  switch (kind) {
    case shadow_kind::none: return "none";
    case shadow_kind::contact: return "contact";
    default: return "cast";
  }
}

void shadow_name::from_field_text(std::string_view text) {
  if (text == "none") kind = shadow_kind::none;
  else if (text == "cast") kind = shadow_kind::cast;
  else if (text == "contact") kind = shadow_kind::contact;
  else throw field_error("no shadow \"" + std::string(text) + "\" (none, cast or contact)");
}

model_id mesh_renderer::model_in(const model_lookup& models) const {
  if (model.empty()) return 0;
  // The map is searched only when the name or the map's address differs from last time. A miss is
  // remembered as 0 as well, so the map should be filled before the first lookup: a model added to
  // the same map later is not noticed by a part that has already looked for its name.
  if (looked_up_in_ != &models || looked_up_name_ != model) {
    const auto found = models.find(model);
    looked_up_ = found == models.end() ? 0 : found->second;
    looked_up_in_ = &models;
    looked_up_name_ = model;
  }
  return looked_up_;
}

glm::vec3 line_renderer::start() const {
  // The object is asked for on every call, so the end follows it as it moves; without one, the
  // fixed point is used.
  if (object* o = from_object.get()) return o->world_position();
  return from;
}

glm::vec3 line_renderer::end() const {
  if (object* o = to_object.get()) return o->world_position();
  return to;
}

void register_scene_parts(component_registry& r) {
  r.add<camera>();
  r.add<light>();
  r.add<backdrop>();
  r.add<mesh_renderer>();
  r.add<line_renderer>();
}

bool collect_scene(const world& w, scene_draw_list& out, const model_lookup& models) {
  out.clear();
  out.background.reset();
  bool have_camera = false, have_light = false;
  for (object* o : w.live_objects()) {
    // Inactive objects are passed over before their parts are seen, so an inactive camera does not
    // take the place of a later active one.
    if (!o->active_in_hierarchy()) continue;
    for (const auto& c : o->components()) {
      component* part = c.get();
      if (auto* m = dynamic_cast<mesh_renderer*>(part)) {
        const object* pose = m->drawn_at.get();
        // The offset is applied before the scale, so size does not stretch it: with offset x 1 and
        // size 2, a vertex at x 0.5 lands at 1 + 2 * 0.5 = 2 in the frame of the posing object.
        // With drawn_at set, that is the other object's frame.
        glm::mat4 model = glm::translate((pose ? pose : o)->world_matrix(), m->offset);
        const model_id drawn = m->model_in(models);
        // The scale follows what is really drawn: when the named model has no id, the plain mesh
        // takes size and model_size is ignored.
        model = glm::scale(model, drawn ? m->model_size : m->size);
        out.meshes.push_back({m->mesh.kind, model, m->colour, {m->shininess, m->emissive}, drawn, m->shadow.kind, m->still});
      } else if (auto* l = dynamic_cast<line_renderer*>(part)) {
        out.lines.push_back({l->start(), l->end(), l->width, l->colour});
      } else if (auto* cam = dynamic_cast<camera*>(part); cam && !have_camera) {
        // Once this is set, further cameras fail the test above and match no later branch, so they
        // are ignored.
        have_camera = true;
        out.camera = {o->world_position(), o->world_rotation(), cam->field_of_view, cam->near_plane,
                      cam->far_plane};
      } else if (auto* li = dynamic_cast<light*>(part); li && !have_light) {
        have_light = true;
        out.light = li->settings;
      } else if (auto* b = dynamic_cast<backdrop*>(part); b && !out.background) {
        out.background = b->settings;
      }
    }
  }
  return have_camera;
}

}  // namespace engine::render
