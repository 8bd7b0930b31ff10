/*
 * Turns presses, releases and clicks into calls of the operations bound in the scene and then of
 * the handlers added in code. The events share pressed_: press sets it, release clears it, and
 * losing activity while it is set lets the button go.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/world.h"

namespace engine::ui {

void button::describe(fields& f) {
  f("on_click", on_click_);
  f("on_press", on_press_);
  f("on_release", on_release_);
  f("interactable", interactable_);
  f("pressed_colour", pressed_colour_);
  f("disabled_colour", disabled_colour_);
  f("keys", keys_);
}

bool button::bound_to(std::string_view key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

void button::on_attach() {
  world& w = owner().owner_world();
  check_calls(w, on_click_, event_name("on_click"));
  check_calls(w, on_press_, event_name("on_press"));
  check_calls(w, on_release_, event_name("on_release"));
}

void button::on_active_changed(bool active) {
  if (active || !pressed_) return;
  // A button on its way out (a destroy, a scene load) is simply let go: its
  // bound objects may be going with it.
  if (owner().destroy_pending()) pressed_ = false;
  else release(false);
}

std::string button::event_name(const char* event) const {
  return std::string("button.") + event + " on \"" + owner().path() + "\"";
}

void button::press() {
  if (!interactable_ || pressed_) return;
  // Set before the calls, so a handler that presses again returns at once.
  pressed_ = true;
  invoke(owner().owner_world(), on_press_, event_name("on_press"));
  invoke_handlers(press_handlers_, event_name("on_press"));
}

void button::release(bool then_click) {
  // interactable_ is not asked here, so a button disabled while held still gets its release.
  if (!pressed_) return;
  // Cleared first, so a handler that hides the button does not cause a second release.
  pressed_ = false;
  invoke(owner().owner_world(), on_release_, event_name("on_release"));
  invoke_handlers(release_handlers_, event_name("on_release"));
  // click tests interactable_ again, so a release handler that disables the button also stops the
  // click.
  if (then_click) click();
}

void button::click() {
  if (!interactable_) return;
  invoke(owner().owner_world(), on_click_, event_name("on_click"));
  invoke_handlers(click_handlers_, event_name("on_click"));
}

glm::vec4 button::tint() const {
  // Disabled outranks pressed; white leaves the image's colours unchanged.
  if (!interactable_) return disabled_colour_;
  return pressed_ ? pressed_colour_ : glm::vec4(1.0f);
}

}  // namespace engine::ui
