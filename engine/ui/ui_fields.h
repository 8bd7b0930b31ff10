// Field kinds that UI components declare beyond those of engine/core/fields.h:
// two-number points and sizes ([x, y]) and colours ([r, g, b, a], each 0..1;
// alpha may be left out and reads as 1). Both read and write the text forms
// "x,y" and "r,g,b,a" for the automation.
//
//   void describe(engine::fields& f) override {
//     engine::ui::vec2_field(f, "pivot", pivot_);
//     engine::ui::colour_field(f, "colour", colour_);
//   }
//
// The declaration reaches the field itself, so a visitor that keeps the
// access (the scene loader, `set`) writes the component's member.
#pragma once

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/fields.h"

namespace engine::ui {

void vec2_field(fields& f, std::string_view name, glm::vec2& value);
void colour_field(fields& f, std::string_view name, glm::vec4& value);

// What the two helpers hand to the visitor. engine::fields finds the access
// for these through make_field_access by argument-dependent lookup.
struct vec2_slot {
  glm::vec2& value;
};
struct colour_slot {
  glm::vec4& value;
};
std::unique_ptr<field_access> make_field_access(vec2_slot& slot);
std::unique_ptr<field_access> make_field_access(colour_slot& slot);

}  // namespace engine::ui
