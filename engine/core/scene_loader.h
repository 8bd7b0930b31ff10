// Builds objects from scene and template files (JSON; docs/scene-format.md).
//
// Building is all or nothing: the objects are made detached from the world,
// every component type, field and reference is checked, and only a complete
// build is handed to the world. An error names the file, the object path,
// the component and the field, e.g.
//   scene stage1.json: object "Canvas/kane": gui.kane: no object "Canvas/x"
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"

namespace engine {

class world;

// A key that starts with "//" is a note, ignored wherever an object, a
// component or an animation entry is read. Field, key and operation names
// never start with "/", so a note cannot hide one (fields such as the
// conveyor's "_forcePower" start with "_" and load like any other).
inline bool is_note_key(std::string_view key) { return key.starts_with("//"); }

struct build_result {
  // Every object made, parents before children (roots included).
  std::vector<std::shared_ptr<object>> objects;
  std::vector<object*> roots;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

// The objects of scene NAME (world.paths().scenes / NAME.json).
build_result build_scene(world& w, const std::string& name);
// One copy of template NAME (world.paths().templates / NAME.json), its root
// placed at position/rotation under parent. References inside it resolve
// within the copy first, then in the world.
build_result build_template(world& w, const std::string& name, glm::vec3 position,
                            glm::quat rotation, object* parent);

}  // namespace engine
