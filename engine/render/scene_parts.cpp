#include "engine/render/scene_parts.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine::render {

std::string mesh_name::to_field_text() const { return std::string(mesh_kind_name(kind)); }

void mesh_name::from_field_text(std::string_view text) {
  auto k = mesh_kind_from_name(text);
  if (!k) throw field_error("no mesh \"" + std::string(text) + "\"");
  kind = *k;
}

glm::vec3 line_renderer::start() const {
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
  r.add<mesh_renderer>();
  r.add<line_renderer>();
}

bool collect_scene(const world& w, scene_draw_list& out) {
  out.clear();
  bool have_camera = false, have_light = false;
  for (object* o : w.live_objects()) {
    if (!o->active_in_hierarchy()) continue;
    for (const auto& c : o->components()) {
      component* part = c.get();
      if (auto* m = dynamic_cast<mesh_renderer*>(part)) {
        glm::mat4 model = o->world_matrix();
        model = glm::translate(model, m->offset);
        model = glm::scale(model, m->size);
        out.meshes.push_back({m->mesh.kind, model, m->colour, {m->shininess, m->emissive}});
      } else if (auto* l = dynamic_cast<line_renderer*>(part)) {
        out.lines.push_back({l->start(), l->end(), l->width, l->colour});
      } else if (auto* cam = dynamic_cast<camera*>(part); cam && !have_camera) {
        have_camera = true;
        out.camera = {o->world_position(), o->world_rotation(), cam->field_of_view, cam->near_plane,
                      cam->far_plane};
      } else if (auto* li = dynamic_cast<light*>(part); li && !have_light) {
        have_light = true;
        out.light = li->settings;
      }
    }
  }
  return have_camera;
}

}  // namespace engine::render
