// A button: press, release and click events for its object's rectangle.
//
// A pointer that goes down on the button presses it (on_press); going up
// anywhere releases it (on_release); going up over the same button after
// that is a click (on_click). So a tap gives press, release, click in that
// order, and a hold-to-act control binds on_press and on_release only.
// Each event calls the operations bound in the scene, in order (see
// ui_call.h), then the handlers code added, in order.
//
// A button that is not `interactable` still takes the pointer (nothing
// below it is hit) but has no events. A pressed button that is hidden is
// released (on_release, no click), so a hold never outlives its control.
// The image on the same object is tinted by `pressed_colour` while pressed
// and by `disabled_colour` while not interactable.
//
// `keys` names the keys that act as a pointer on the button (ui_system.h):
// SDL's key names ("Escape", "Left", "Right", "Up", "Down", "Return") and
// "WheelUp" / "WheelDown" for the mouse wheel. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/ui/ui_call.h"

namespace engine::ui {

class button : public component {
  PELMO_COMPONENT(button)
 public:
  void describe(fields& f) override;
  void on_attach() override;
  void on_active_changed(bool active) override;

  bool interactable() const { return interactable_; }
  void set_interactable(bool on) { interactable_ = on; }
  bool pressed() const { return pressed_; }
  bool bound_to(std::string_view key) const;

  void add_click_handler(std::function<void()> h) { click_handlers_.push_back(std::move(h)); }
  void add_press_handler(std::function<void()> h) { press_handlers_.push_back(std::move(h)); }
  void add_release_handler(std::function<void()> h) { release_handlers_.push_back(std::move(h)); }

  // The events, as a pointer (or the automation) makes them. press() and
  // click() do nothing unless the button is interactable; release() does
  // nothing unless the button is pressed, and `then_click` asks for the
  // click that follows a release over the button.
  void press();
  void release(bool then_click);
  void click();

  // The tint multiplier for the image on this object.
  glm::vec4 tint() const;

 private:
  std::string event_name(const char* event) const;

  std::vector<ui_call> on_click_;
  std::vector<ui_call> on_press_;
  std::vector<ui_call> on_release_;
  std::vector<std::string> keys_;
  bool interactable_ = true;
  glm::vec4 pressed_colour_{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabled_colour_{0.78f, 0.78f, 0.78f, 0.5f};

  bool pressed_ = false;
  std::vector<std::function<void()>> click_handlers_;
  std::vector<std::function<void()>> press_handlers_;
  std::vector<std::function<void()>> release_handlers_;
};

}  // namespace engine::ui
