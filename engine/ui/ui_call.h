// An operation that a scene binds to a widget event: "call this operation of
// this class on this object" (or on the first live behaviour of the class
// when no object is named). Scene files write a list of them:
//
//   "on_click": [ { "object": "Canvas/menu", "call": "menu.next_page" },
//                 { "object": null, "call": "shop.open" } ]
//
// and the automation's text form is "class.operation" or
// "class.operation@object/path", comma-separated in a list.
//
// A binding is checked when it is set: a named object must carry the class
// and the class must have the operation, or the scene does not load. At
// event time `invoke` calls it through world::call_operation, which logs (and
// never throws) when the call cannot be made. Main thread only.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {
class world;
}

namespace engine::ui {

struct ui_call {
  // Set when the binding names an object; `target` is then that object's
  // handle, which reads as empty once the object is freed.
  bool names_object = false;
  object_ref target;
  std::string class_name;
  std::string operation;

  std::string to_text() const;
};

// Calls every binding in order. `what` names the event in log lines
// ("button.on_click on \"Canvas/ok\"").
void invoke(world& w, const std::vector<ui_call>& calls, const std::string& what);

// Logs the bindings that name no object and whose class is unknown or lacks
// the operation (bindings that name an object were checked when set).
void check_calls(const world& w, const std::vector<ui_call>& calls, const std::string& what);

// Calls every handler in order, over a copy so that a handler may add more.
// A handler that throws is logged and the rest still run.
template <class... Args>
void invoke_handlers(const std::vector<std::function<void(Args...)>>& handlers,
                     const std::string& what, Args... args) {
  const auto now = handlers;
  for (const auto& h : now) {
    try {
      h(args...);
    } catch (const std::exception& e) {
      log_error(what + ": a handler failed: " + e.what());
    } catch (...) {
      log_error(what + ": a handler failed");
    }
  }
}

// engine::fields finds the access for ui_call by argument-dependent lookup.
std::unique_ptr<field_access> make_field_access(ui_call& call);

}  // namespace engine::ui
