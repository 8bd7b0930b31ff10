/*
 * Parses, prints, checks and runs the operations bound to widget events. Text or JSON is read into
 * a fresh ui_call, which parse_call checks before it replaces the old binding; invoke later passes
 * each call of a list to the world. A binding that names no object has only its form checked while
 * parsing, so check_calls looks up its class and operation in the registry.
 */
#include "engine/ui/ui_call.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine::ui {

namespace {

// Sends a lookup for one name through describe, so the answer comes from the component's own
// declarations.
bool has_operation(component& c, const std::string& op) {
  field_lookup lookup(op);
  c.describe(lookup);
  return static_cast<bool>(lookup.found_op);
}

// Splits "class.operation" and checks it against the named object, when
// there is one.
void parse_call(ui_call& out, std::string_view call, object* target) {
  // The first dot splits, so an operation may contain further dots but a class name cannot.
  const std::size_t dot = call.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == call.size())
    throw field_error("expected \"class.operation\", got \"" + std::string(call) + "\"");
  out.class_name = std::string(call.substr(0, dot));
  out.operation = std::string(call.substr(dot + 1));
  if (!target) return;
  component* c = target->find_component(out.class_name);
  if (!c) throw field_error(ref_wrong_type_message(target->path(), out.class_name));
  if (!has_operation(*c, out.operation))
    throw field_error(out.class_name + " has no operation " + out.operation);
}

class ui_call_access final : public field_access {
 public:
  explicit ui_call_access(ui_call& v) : v_(v) {}
  std::string get_text() const override { return v_.to_text(); }

  void set_text(std::string_view t, const ref_resolver& r) override {
    ui_call out;
    const std::size_t at = t.find('@');
    object* target = nullptr;
    if (at != std::string_view::npos) {
      const std::string_view path = t.substr(at + 1);
      target = r.resolve(path);
      if (!target) throw field_error(ref_missing_message(path));
      out.names_object = true;
      out.target = target->handle();
    }
    // Without an "@", at is npos, so substr takes the whole text and target stays null.
    parse_call(out, t.substr(0, at), target);
    v_ = std::move(out);
  }

  void set_json(const nlohmann::json& j, const ref_resolver& r) override {
    if (!j.is_object() || !j.contains("call") || !j["call"].is_string())
      throw field_error("expected {\"object\": PATH or null, \"call\": \"class.operation\"}");
    // Unknown keys are refused because a misspelt "object" would otherwise pass as a binding that
    // names no object.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "object" && it.key() != "call")
        throw field_error("unknown key \"" + it.key() + "\" in a bound call");
    ui_call out;
    object* target = nullptr;
    if (j.contains("object") && !j["object"].is_null()) {
      if (!j["object"].is_string()) throw field_error("\"object\" must be an object path or null");
      const std::string path = j["object"].get<std::string>();
      target = r.resolve(path);
      if (!target) throw field_error(ref_missing_message(path));
      out.names_object = true;
      out.target = target->handle();
    }
    parse_call(out, j["call"].get<std::string>(), target);
    // Reached only when nothing above threw, so a rejected value leaves the old binding in place.
    v_ = std::move(out);
  }

 private:
  ui_call& v_;
};

}  // namespace

std::string ui_call::to_text() const {
  std::string out = class_name + "." + operation;
  if (names_object) {
    object* o = target.get();
    out += "@" + (o ? o->path() : std::string("<none>"));
  }
  return out;
}

// The access holds a reference to the call, which must therefore outlive it.
std::unique_ptr<field_access> make_field_access(ui_call& call) {
  return std::make_unique<ui_call_access>(call);
}

void invoke(world& w, const std::vector<ui_call>& calls, const std::string& what) {
  // A copy: a bound operation may change the list (a scene's `set`, a load).
  const std::vector<ui_call> now = calls;
  for (const ui_call& c : now) {
    object* target = c.target.get();
    // names_object tells a lost target from one never named: the first is logged and skipped, the
    // second goes on with a null target.
    if (c.names_object && (!target || target->destroy_pending())) {
      log_error(what + ": the object of " + c.class_name + "." + c.operation + " is gone");
      continue;
    }
    w.call_operation(target, c.class_name, c.operation);
  }
}

void check_calls(const world& w, const std::vector<ui_call>& calls, const std::string& what) {
  for (const ui_call& c : calls) {
    if (c.names_object) continue;
    const component_type* type = w.registry().find(c.class_name);
    if (!type) {
      log_error(what + ": no class " + c.class_name);
      continue;
    }
    // A fresh instance declares the operations its class has.
    const std::unique_ptr<component> probe = type->create();
    // The probe is not attached to an object here, so describe must not depend on having an owner.
    if (!has_operation(*probe, c.operation))
      log_error(what + ": " + c.class_name + " has no operation " + c.operation);
  }
}

}  // namespace engine::ui
