/*
 * Turns scene and template JSON into objects in two passes. The first makes the objects with their
 * transforms and components and queues each component's field values; the second, apply_fields,
 * sets those fields once all the objects exist, so a reference may name an object that comes later
 * in the file. A build_error thrown in either pass ends the run: what was made is detached and
 * dropped, and the message goes into the result.
 */
#include "engine/core/scene_loader.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/fields.h"
#include "engine/core/file_reading.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {
namespace {

using nlohmann::json;

// Carries a message up to run_scene or run_template. read_vec3 throws it without a place, and
// build_entry adds the object's path on the way.
struct build_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A new key must be listed here as well as read in build_entry, as an unlisted key that is not a
// note fails the build.
const std::set<std::string, std::less<>> object_keys = {
    "name", "tag", "active", "survive", "position", "rotation", "scale",
    "template", "components", "children"};

// One number fills all three axes: 2 gives (2, 2, 2).
glm::vec3 read_vec3(const json& j, const char* what) {
  if (j.is_number()) {
    const float f = j.get<float>();
    return {f, f, f};
  }
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
      !j[2].is_number())
    throw build_error(std::string(what) + ": expected [x, y, z]");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The state of one build. Use a new builder for each run, since pending_ is not cleared
// afterwards.
class builder {
 public:
  explicit builder(world& w) : w_(w) {}

  build_result run_scene(const std::string& name) {
    scene_build_ = true;
    build_result out;
    try {
      const std::string file = name + ".json";
      const json doc = load(w_.paths().scenes / file, "scene " + file);
      const json* list = &doc;
      if (doc.is_object()) {
        if (!doc.contains("objects")) throw build_error("scene " + file + ": no \"objects\" list");
        list = &doc["objects"];
      }
      if (!list->is_array()) throw build_error("scene " + file + ": \"objects\" is not a list");
      for (const json& entry : *list) roots_.push_back(build(entry, nullptr, nullptr, "scene " + file));
      apply_fields();
      out.objects = std::move(made_);
      out.roots = roots_;
    } catch (const build_error& e) {
      out.error = e.what();
      discard();
    }
    return out;
  }

  build_result run_template(const std::string& name, glm::vec3 pos, glm::quat rot,
                            object* parent) {
    build_result out;
    try {
      object* root = build_template_root(name, parent);
      // Set after the build, so they replace the position and rotation the file gives the root;
      // its scale is kept.
      root->local().position = pos;
      root->local().rotation = rot;
      roots_.push_back(root);
      apply_fields();
      out.objects = std::move(made_);
      out.roots = roots_;
    } catch (const build_error& e) {
      out.error = e.what();
      discard();
    }
    return out;
  }

 private:
  // A failed build must leave no trace in live parents' child lists.
  void discard() {
    // A child comes after its parent in made_, so going backwards detaches it before its parent is
    // dealt with.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) (*it)->set_parent(nullptr, false);
    made_.clear();
    roots_.clear();
  }

  // Field values waiting for the second pass. The raw pointers stay valid because made_ owns the
  // objects until apply_fields is done.
  struct pending {
    component* comp;
    object* obj;
    json values;
    object* scope;
    std::string file;
  };

  // "FILE: object "PATH"", made only for an error: a path costs the depth.
  static std::string place(const std::string& file, const object& o) {
    return file + ": object \"" + o.path() + "\"";
  }

  // Finds the object a field refers to: first inside the template copy, then among this build's
  // roots, then in the world.
  class resolver final : public ref_resolver {
   public:
    resolver(const builder& b, object* scope) : b_(b), scope_(scope) {}
    object* resolve(std::string_view path) const override {
      if (scope_) {
        // "." is the root of the template copy, whatever the copy is named.
        if (path == ".") return scope_;
        if (object* o = scope_->find_descendant(path)) return o;
      }
      // "Canvas/kane" is split into the root "Canvas" and the rest, "kane"; without a slash the
      // root itself is the answer. If several roots share the name, the next is tried when the
      // rest is not found under one.
      const std::size_t slash = path.find('/');
      const std::string_view first = path.substr(0, slash);
      for (object* r : b_.roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (object* o = r->find_descendant(path.substr(slash + 1))) return o;
      }
      // A new scene may refer to objects that survive the load; a copy of a
      // template made at run time to anything live.
      object* o = b_.w_.find_path(path);
      // The flag is inherited, so a child of a surviving object is found as well.
      if (o && b_.scene_build_ && !o->survives_scene_load()) return nullptr;
      return o;
    }

   private:
    const builder& b_;
    object* scope_;
  };

  json load(const std::filesystem::path& p, const std::string& what) {
    std::string error;
    const auto text = read_whole_file(p, error);
    if (!text) throw build_error(what + ": " + error);
    try {
      return json::parse(*text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
      throw build_error(what + ": not valid JSON: " + e.what());
    }
  }

  // Builds one copy of a template under parent. template_stack_ holds the templates now being
  // built, so if a includes b and b includes a, the second a is refused instead of recursing
  // without end. Copies side by side are allowed, as the name is popped after each.
  object* build_template_root(const std::string& name, object* parent) {
    for (const auto& t : template_stack_)
      if (t == name) throw build_error("template " + name + ".json: includes itself");
    const std::string file = name + ".json";
    std::string error;
    const template_doc doc = w_.templates().get(name, error);
    if (!doc) throw build_error(error);
    template_stack_.push_back(name);
    object* root = build(*doc, parent, /*scope: the copy itself*/ nullptr, "template " + file, true);
    template_stack_.pop_back();
    return root;
  }

  // scope: the template copy whose file the entry was written in (nullptr:
  // the scene file). A template's root is its own scope. Children are built
  // from a list of their own rather than by recursion, so a deep tree cannot
  // run out of stack: parents before children, each family in file order.
  object* build(const json& entry, object* parent, object* scope, const std::string& file,
                bool template_root = false) {
    struct pending_entry {
      const json* entry;
      object* parent;
      object* scope;
      bool template_root;
    };
    std::vector<pending_entry> todo{{&entry, parent, scope, template_root}};
    object* first = nullptr;
    while (!todo.empty()) {
      const pending_entry next = todo.back();
      todo.pop_back();
      object* o = build_entry(*next.entry, next.parent, next.scope, file, next.template_root);
      if (!first) first = o;
      if (!next.entry->contains("children")) continue;
      const json& kids = (*next.entry)["children"];
      if (!kids.is_array()) throw build_error(place(file, *o) + ": \"children\" is not a list");
      // Children written in a template's file look up paths from the copy's root. Children that a
      // scene entry adds to a copy keep the scene's scope, since only build_template_root sets
      // template_root.
      object* kids_scope = next.template_root ? o : next.scope;
      // The stack is popped from the back, so children go on in reverse: a, b, c come off as a,
      // then all of a's descendants, then b.
      for (auto k = kids.rbegin(); k != kids.rend(); ++k) todo.push_back({&*k, o, kids_scope, false});
    }
    return first;
  }

  // One entry's object, transform and components, without its children.
  object* build_entry(const json& entry, object* parent, object* scope, const std::string& file,
                      bool template_root) {
    if (!entry.is_object()) throw build_error(file + ": an object entry is not a JSON object");
    for (auto it = entry.begin(); it != entry.end(); ++it)
      if (!object_keys.contains(it.key()) && !is_note_key(it.key()))
        throw build_error(file + ": object \"" + entry.value("name", std::string("?")) +
                          "\": unknown key \"" + it.key() + "\"");

    object* o = nullptr;
    // The whole copy is built first; this entry's keys then override the root's name, tag, flags
    // and transform, and its components are added to the copy's.
    if (entry.contains("template")) {
      if (!entry["template"].is_string())
        throw build_error(file + ": \"template\" must be a template name");
      o = build_template_root(entry["template"].get<std::string>(), parent);
    } else {
      if (!entry.contains("name") || !entry["name"].is_string())
        throw build_error(file + ": an object has no \"name\"");
      auto made = std::make_shared<object>(w_, entry["name"].get<std::string>());
      o = made.get();
      // Stored before the later steps that can fail, so discard also reaches a half-built object.
      made_.push_back(std::move(made));
      // false leaves the local transform alone, as the file's values are relative to the parent.
      if (parent) o->set_parent(parent, false);
    }
    if (template_root) scope = o;
    const auto where = [&] { return place(file, *o); };
    try {
      if (entry.contains("name")) o->set_name(entry["name"].get<std::string>());
      if (entry.contains("tag")) o->set_tag(entry["tag"].get<std::string>());
      if (entry.contains("active")) o->set_active(entry["active"].get<bool>());
      if (entry.contains("survive")) o->set_survives_scene_load(entry["survive"].get<bool>());
      if (entry.contains("position")) o->local().position = read_vec3(entry["position"], "position");
      if (entry.contains("rotation"))
        o->local().rotation = quat_from_euler_degrees(read_vec3(entry["rotation"], "rotation"));
      if (entry.contains("scale")) o->local().scale = read_vec3(entry["scale"], "scale");
    } catch (const json::exception& e) {
      throw build_error(where() + ": " + e.what());
    } catch (const build_error& e) {
      throw build_error(where() + ": " + e.what());
    }
    if (entry.contains("components")) {
      const json& comps = entry["components"];
      if (!comps.is_array()) throw build_error(where() + ": \"components\" is not a list");
      for (const json& c : comps) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          throw build_error(where() + ": a component has no \"type\"");
        const std::string type = c["type"].get<std::string>();
        const component_type* t = w_.registry().find(type);
        if (!t) throw build_error(where() + ": unknown component \"" + type + "\"");
        component& comp = o->adopt(t->create());
        // "type" is removed from the copy because apply_fields takes each remaining key, notes
        // aside, for a field name.
        json values = c;
        values.erase("type");
        pending_.push_back({&comp, o, std::move(values), scope, file});
      }
    }
    return o;
  }

  // Sets the queued values in build order. Within a component the keys come sorted by name, as
  // nlohmann::json keeps them, so a field cannot count on its place in the file.
  void apply_fields() {
    for (auto& p : pending_) {
      const resolver r(*this, p.scope);
      for (auto it = p.values.begin(); it != p.values.end(); ++it) {
        if (is_note_key(it.key())) continue;
        const auto what = [&] {
          return place(p.file, *p.obj) + ": " + std::string(p.comp->type_name()) + "." + it.key();
        };
        field_lookup lookup(it.key());
        p.comp->describe(lookup);
        if (!lookup.found) throw build_error(what() + ": unknown field");
        try {
          lookup.found->set_json(it.value(), r);
        } catch (const field_error& e) {
          throw build_error(what() + ": " + e.what());
        } catch (const json::exception& e) {
          throw build_error(what() + ": " + e.what());
        }
      }
    }
  }

  world& w_;
  std::vector<std::shared_ptr<object>> made_;
  std::vector<object*> roots_;
  std::vector<pending> pending_;
  std::vector<std::string> template_stack_;
  bool scene_build_ = false;
};

}  // namespace

build_result build_scene(world& w, const std::string& name) {
  // The name becomes part of a file path, so one with "/" or ".." is refused before a file is
  // opened.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    build_result r;
    r.error = "scene \"" + name + "\": not a scene name";
    return r;
  }
  return builder(w).run_scene(name);
}

build_result build_template(world& w, const std::string& name, glm::vec3 position,
                            glm::quat rotation, object* parent) {
  return builder(w).run_template(name, position, rotation, parent);
}

}  // namespace engine
