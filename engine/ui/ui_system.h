// The UI's turn in the frame: pointer input, hit testing and widget events
// at the UI input step, the UI draw list at the render step.
//
// The application feeds pointer events in window pixels, y from the top
// (pointer_down / pointer_move / pointer_up), as the window reports them;
// they wait in a queue and are handled in order at the next UI input step.
// One pointer: a mouse, or the first finger.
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
#include <string_view>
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
  enum class pointer_kind { down, move, up };
  struct pointer_event {
    pointer_kind kind;
    glm::vec2 screen_point;
  };

  std::vector<canvas*> canvases_in_order();
  glm::vec2 to_screen(glm::vec2 window_point) const;
  void handle(const pointer_event& e);
  void drag(slider& s, const std::vector<ui_element>& els, glm::vec2 screen_point);
  object& find_active(std::string_view path) const;
  button& interactable_button(std::string_view path) const;

  world& world_;
  std::vector<ref<canvas>> canvases_;
  std::vector<pointer_event> queue_;
  ref<button> pressed_;
  ref<slider> dragged_;
};

}  // namespace engine::ui
