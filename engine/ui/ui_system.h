// The UI's turn in the frame: pointer input, hit testing and widget events
// at the UI input step, the UI draw list at the render step.
//
// The application feeds pointer events in window pixels, y from the top
// (pointer_down / pointer_move / pointer_up), as the window reports them;
// they wait in a queue and are handled in order at the next UI input step.
// One pointer: a mouse, or the first finger.
//
// Keys and the mouse wheel act on buttons that name them in their `keys`
// (button.h): a key going down presses the top-most such button that a
// pointer at its centre would reach (so nothing covers it and it is on the
// screen), and going up releases it with a click, as a tap does; a hold-to-
// act button is held for as long as the key. Each wheel step is a click of
// the button bound to "WheelUp" (away from the player) or "WheelDown". A
// key that no reachable button names does nothing. Keys queue with the
// pointer events, in order.
//
// The automation reaches widgets by object path with click, press, release
// and slide, which fire the same events a pointer would, at once. They
// throw ui_error (with a message that says what is wrong) for a missing or
// inactive object, an object without that widget, or a widget that is not
// interactable; nothing is changed then.
//
// Made once per world, after the world and before any scene is loaded: it
// adds itself to the world's systems and services (canvases find it there)
// and leaves both when destroyed, which must happen before the world goes.
// Main thread only.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

class button;
class slider;

struct ui_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ui_system : public world_system {
 public:
  explicit ui_system(world& w);
  ~ui_system() override;
  ui_system(const ui_system&) = delete;
  ui_system& operator=(const ui_system&) = delete;

  // ---- pointer input, window pixels with y from the top ----
  void pointer_down(glm::vec2 window_point);
  void pointer_move(glm::vec2 window_point);
  void pointer_up(glm::vec2 window_point);

  // ---- keys, by the names buttons bind them with ("Escape", "Left") ----
  void key_down(std::string_view key);
  void key_up(std::string_view key);
  // Steps away from the player are positive.
  void wheel(int steps);
  // The button a key would press now, or nullptr.
  button* key_target(std::string_view key);

  // ---- automation, by object path (or name) ----
  void click(std::string_view path);
  void press(std::string_view path);
  void release(std::string_view path);
  void slide(std::string_view path, float value);

  // What a pointer at this screen point (pixels, origin bottom-left) would
  // reach now.
  ui_hit hit(glm::vec2 screen_point);
  // The active trees, laid out, in draw order.
  std::vector<ui_element> elements();

  // Canvases call this when they are attached.
  void add_canvas(canvas& c);

  void ui_input(world& w) override;

 private:
  enum class pointer_kind { down, move, up, key_down, key_up };
  struct pointer_event {
    pointer_kind kind;
    glm::vec2 screen_point;
    std::string key;  // key_down, key_up
  };

  std::vector<canvas*> canvases_in_order();
  glm::vec2 to_screen(glm::vec2 window_point) const;
  void handle(const pointer_event& e);
  void handle_key(const pointer_event& e);
  button* key_target(const std::vector<ui_element>& els, std::string_view key) const;
  void drag(slider& s, const std::vector<ui_element>& els, glm::vec2 screen_point);
  object& find_active(std::string_view path) const;
  button& interactable_button(std::string_view path) const;

  world& world_;
  std::vector<ref<canvas>> canvases_;
  std::vector<pointer_event> queue_;
  ref<button> pressed_;
  ref<slider> dragged_;
  // The button each key that is down holds.
  std::vector<std::pair<std::string, ref<button>>> held_keys_;
};

}  // namespace engine::ui
