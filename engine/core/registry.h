// The names of every component type that scene files and the automation may
// use. Registration is explicit (no static initialisers, which static
// libraries drop): the engine registers its parts and the game its
// behaviours, each in one place.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/fields.h"
#include "engine/core/object.h"

namespace engine {

struct component_type {
  std::string name;
  std::function<std::unique_ptr<component>()> create;
  // Fields shared by every instance (`static` members), reachable by class
  // name whether or not an instance lives; may be empty.
  std::function<void(fields&)> describe_statics;
};

template <class T>
concept has_static_fields = requires(fields& f) { T::describe_statics(f); };

class component_registry {
 public:
  template <class T>
  void add() {
    component_type t;
    t.name = std::string(T::static_type_name);
    t.create = [] { return std::make_unique<T>(); };
    if constexpr (has_static_fields<T>) t.describe_statics = [](fields& f) { T::describe_statics(f); };
    add(std::move(t));
  }
  void add(component_type t);
  const component_type* find(std::string_view name) const;
  const std::map<std::string, component_type, std::less<>>& all() const { return types_; }

 private:
  std::map<std::string, component_type, std::less<>> types_;
};

}  // namespace engine
