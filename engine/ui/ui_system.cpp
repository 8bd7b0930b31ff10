/*
 * Queues window input and, once per UI input step, turns it into presses, releases and slider
 * drags. Every queued event passes through handle(), which sends keys to handle_key() and tests
 * pointer events against a fresh layout. What is held between events lives in pressed_, dragged_
 * and held_keys_, as refs that are checked before use because handlers may remove the widget. The
 * automation calls skip the queue and this state and act on the widgets directly.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace engine::ui {

ui_system::ui_system(world& w) : world_(w) {
  w.add_system(*this);
  w.set_service<ui_system>(this);
  // Canvases made before this system existed.
  for (object* o : w.live_objects())
    if (auto* c = o->get<canvas>()) add_canvas(*c);
}

ui_system::~ui_system() {
  world_.remove_system(*this);
  // Another ui_system may have taken over the service since; its registration must stay.
  if (world_.service<ui_system>() == this) world_.set_service<ui_system>(nullptr);
}

void ui_system::add_canvas(canvas& c) {
  // A canvas may arrive both from the constructor's scan and by its own call; listed twice, its
  // tree would be laid out and drawn twice.
  for (const auto& r : canvases_)
    if (r.get() == &c) return;
  canvases_.emplace_back(c.owner().handle(), &c);
}

// Drops refs to canvases that are gone and returns those whose owner has no parent; a nested
// canvas is reached through its root's tree instead. The stable sort keeps canvases of equal sort
// order in the order they were added.
std::vector<canvas*> ui_system::canvases_in_order() {
  std::erase_if(canvases_, [](const ref<canvas>& r) { return !r; });
  std::vector<canvas*> out;
  for (const auto& r : canvases_)
    if (!r->owner().parent()) out.push_back(r.get());
  std::stable_sort(out.begin(), out.end(),
                   [](const canvas* a, const canvas* b) { return a->sort_order() < b->sort_order(); });
  return out;
}

std::vector<ui_element> ui_system::elements() { return lay_out(canvases_in_order()); }

ui_hit ui_system::hit(glm::vec2 screen_point) { return hit_test(elements(), screen_point); }

// ---- pointer input ----------------------------------------------------------

glm::vec2 ui_system::to_screen(glm::vec2 window_point) const {
  // Flips y to the layout's bottom-left origin: on a screen 720 high, 20 from the top becomes 700.
  // The height is read when the event is queued, not when it is handled.
  return {window_point.x, static_cast<float>(world_.platform().screen_height) - window_point.y};
}

void ui_system::pointer_down(glm::vec2 p) { queue_.push_back({pointer_kind::down, to_screen(p), {}}); }
void ui_system::pointer_move(glm::vec2 p) { queue_.push_back({pointer_kind::move, to_screen(p), {}}); }
void ui_system::pointer_up(glm::vec2 p) { queue_.push_back({pointer_kind::up, to_screen(p), {}}); }

void ui_system::key_down(std::string_view key) { queue_.push_back({pointer_kind::key_down, {}, std::string(key)}); }
void ui_system::key_up(std::string_view key) { queue_.push_back({pointer_kind::key_up, {}, std::string(key)}); }

void ui_system::wheel(int steps) {
  const char* key = steps > 0 ? "WheelUp" : "WheelDown";
  // Each step is a full down and up pair, so wheel(-2) queues four events and wheel(0) none.
  // Without the up, the second down would be taken for a key repeat.
  for (int i = 0; i < std::abs(steps); ++i) {
    key_down(key);
    key_up(key);
  }
}

button* ui_system::key_target(std::string_view key) { return key_target(elements(), key); }

button* ui_system::key_target(const std::vector<ui_element>& els, std::string_view key) const {
  const glm::vec2 screen(world_.platform().screen_width, world_.platform().screen_height);
  // Walks from the end of the draw list, so among several buttons bound to the key the top-most
  // reachable one wins. A covered or off-screen button is passed over and the search goes on below
  // it.
  for (auto it = els.rbegin(); it != els.rend(); ++it) {
    auto* b = it->obj->get<button>();
    if (!b || !b->interactable() || !b->bound_to(key)) continue;
    const glm::vec4 c = it->to_screen * glm::vec4(it->local.centre(), 0.0f, 1.0f);
    if (c.x < 0.0f || c.y < 0.0f || c.x > screen.x || c.y > screen.y) continue;
    if (hit_test(els, glm::vec2(c)).on_button == b) return b;
  }
  return nullptr;
}

void ui_system::handle_key(const pointer_event& e) {
  auto held = std::find_if(held_keys_.begin(), held_keys_.end(), [&](const auto& h) { return h.first == e.key; });
  if (e.kind == pointer_kind::key_up) {
    if (held == held_keys_.end()) return;
    // Hidden meanwhile, it has been released already (without a click).
    if (button* b = held->second.get(); b && b->pressed()) b->release(true);
    held_keys_.erase(held);
    return;
  }
  if (held != held_keys_.end()) return;  // still down: the platform's repeat
  button* b = key_target(elements(), e.key);
  if (!b) return;
  // Noted before press(), whose handlers could remove the button and leave b dangling. A key that
  // found no button isn't noted, so its repeats search again.
  held_keys_.emplace_back(e.key, ref<button>(b->owner().handle(), b));
  b->press();
}

void ui_system::ui_input(world&) {
  std::vector<pointer_event> now;
  // Taking the queue first means that events queued by a handler wait for the next step and cannot
  // grow the vector being walked.
  now.swap(queue_);
  for (const pointer_event& e : now) handle(e);
}

void ui_system::handle(const pointer_event& e) {
  if (e.kind == pointer_kind::key_down || e.kind == pointer_kind::key_up) return handle_key(e);
  // A pointer that holds nothing has nothing to move or let go of; the
  // mouse reports many moves a frame.
  if (e.kind != pointer_kind::down && !pressed_ && !dragged_) return;
  // Each event sees the layout its predecessors' handlers left.
  const std::vector<ui_element> els = elements();
  switch (e.kind) {
    case pointer_kind::down: {
      // A down without an up before it (a lost window event) ends the
      // earlier press first.
      if (button* b = pressed_.get()) b->release(false);
      pressed_.reset();
      dragged_.reset();
      const ui_hit h = hit_test(els, e.screen_point);
      // A widget that is not interactable still stops the pointer: nothing beneath it is pressed.
      // When one object carries both widgets, the button comes first and the slider is the
      // fallback.
      if (h.on_button && h.on_button->interactable()) {
        pressed_ = ref<button>(h.on_button->owner().handle(), h.on_button);
        h.on_button->press();
      } else if (h.on_slider && h.on_slider->interactable()) {
        dragged_ = ref<slider>(h.on_slider->owner().handle(), h.on_slider);
        // The value follows the pointer from the down itself, so a tap on the slider is enough to
        // set it.
        drag(*h.on_slider, els, e.screen_point);
      }
      break;
    }
    case pointer_kind::move:
      if (slider* s = dragged_.get()) drag(*s, els, e.screen_point);
      break;
    case pointer_kind::up:
      // The up carries its own position, which is applied even if no move reported it.
      if (slider* s = dragged_.get()) drag(*s, els, e.screen_point);
      dragged_.reset();
      // It counts as a click just when the pointer is let go over the same button; elsewhere the
      // button is released without one.
      if (button* b = pressed_.get()) b->release(hit_test(els, e.screen_point).on_button == b);
      pressed_.reset();
      break;
    case pointer_kind::key_down:
    case pointer_kind::key_up: break;
  }
}

void ui_system::drag(slider& s, const std::vector<ui_element>& els, glm::vec2 screen_point) {
  if (!s.interactable()) return;
  // A slider that is no longer shown is not in the list.
  for (const ui_element& e : els) {
    if (e.obj != &s.owner()) continue;
    glm::vec2 local;
    const float width = e.local.size().x;
    if (width <= 0.0f || !to_local(e, screen_point, local)) return;
    // With min.x = -50, a width of 200 and local.x = 100, the value is 150 / 200 = 0.75. Clamping
    // pins a pointer beyond either end to 0 or 1.
    s.set_normalized_value(std::clamp((local.x - e.local.min.x) / width, 0.0f, 1.0f));
    return;
  }
}

// ---- automation -------------------------------------------------------------

object& ui_system::find_active(std::string_view path) const {
  // The lookups run from path to name, and the first match decides: if it is inactive, the call
  // throws rather than trying the next lookup.
  object* o = world_.find_path(path);
  if (!o) o = world_.find(path);
  if (!o) o = world_.find_any(path);
  if (!o) throw ui_error("no object \"" + std::string(path) + "\"");
  if (!o->active_in_hierarchy()) throw ui_error("object \"" + std::string(path) + "\" is not active");
  return *o;
}

button& ui_system::interactable_button(std::string_view path) const {
  auto* b = find_active(path).get<button>();
  if (!b) throw ui_error("object \"" + std::string(path) + "\" has no button");
  if (!b->interactable()) throw ui_error("button \"" + std::string(path) + "\" is not interactable");
  return *b;
}

void ui_system::click(std::string_view path) {
  button& b = interactable_button(path);
  b.press();
  b.release(true);
}

void ui_system::press(std::string_view path) {
  button& b = interactable_button(path);
  if (b.pressed()) throw ui_error("button \"" + std::string(path) + "\" is already pressed");
  b.press();
}

void ui_system::release(std::string_view path) {
  auto* b = find_active(path).get<button>();
  if (!b) throw ui_error("object \"" + std::string(path) + "\" has no button");
  // Being pressed is what counts here, so a button that stopped being interactable while held can
  // still be released.
  if (!b->pressed()) throw ui_error("button \"" + std::string(path) + "\" is not pressed");
  b->release(true);
}

void ui_system::slide(std::string_view path, float value) {
  auto* s = find_active(path).get<slider>();
  if (!s) throw ui_error("object \"" + std::string(path) + "\" has no slider");
  if (!s->interactable()) throw ui_error("slider \"" + std::string(path) + "\" is not interactable");
  // The value is handed over in the slider's own units, unlike drag(), which sets a 0 to 1
  // fraction.
  s->set_value(value);
}

}  // namespace engine::ui
