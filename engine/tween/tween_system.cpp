/*
 * Moves objects between two local positions over game time. move_local records a slide with its
 * curve and start time, and after_update places the object from the time elapsed since then
 * instead of adding up steps, so errors do not build up. Ended slides are marked during the loop
 * and removed after it. The free move_local finds the system through the world's services.
 */
#include "engine/tween/tween_system.h"

#include <cmath>
#include <exception>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace engine::tween {

namespace {

void put(object& o, glm::vec3 p) {
  // Through the rectangle, so that its anchored position follows at once.
  if (auto* r = o.get<ui::rect_transform>()) r->set_local_position(p);
  else o.local().position = p;
}

}  // namespace

tween_system::tween_system(world& w) : world_(w) {
  w.add_system(*this);
  w.set_service<tween_system>(this);
}

tween_system::~tween_system() {
  world_.remove_system(*this);
  // The service is cleared only if it is still this system, so one registered later stays in
  // place.
  if (world_.service<tween_system>() == this) world_.set_service<tween_system>(nullptr);
}

void tween_system::move_local(object& target, glm::vec3 to, float seconds,
                              std::function<void()> on_complete) {
  // An infinite or NaN duration counts as zero.
  double s = std::isfinite(seconds) ? seconds : 0.0;
  if (s > longest_seconds) {
    log_error("slide of \"" + target.path() + "\": " + format_number(seconds) +
              " s is longer than a slide can be; cut to 65.535 s");
    s = longest_seconds;
  }
  // The cap above keeps this within 16 bits. 0.25 s gives 250, and less than half a millisecond
  // rounds to 0.
  const auto ms = static_cast<std::uint16_t>(s > 0.0 ? std::lround(s * 1000.0) : 0);
  const glm::vec3 from = target.local().position;
  slide sl{target.handle(),
           tweeny::from(from.x, from.y, from.z).to(to.x, to.y, to.z).during(ms),
           to,
           world_.time().game_time,
           ms / 1000.0,
           std::move(on_complete)};
  slides_.push_back(std::move(sl));
}

void tween_system::after_update(world& w) {
  const double now = w.time().game_time;
  // Slides started by a handler below wait for the next frame.
  const std::size_t n = slides_.size();
  // Entries are reached by index, since a reference would dangle once a handler's new slide made
  // the vector reallocate.
  for (std::size_t i = 0; i < n; ++i) {
    object* o = slides_[i].target.get();
    if (!o || o->destroy_pending()) {
      slides_[i].over = true;
      continue;
    }
    const double elapsed = now - slides_[i].start;
    // Testing the duration first also keeps the division below from dividing by zero.
    if (slides_[i].duration > 0.0 && elapsed < slides_[i].duration - 1e-9) {
      // peek takes progress from 0 to 1: 0.5 s into a 2 s slide is 0.25.
      const auto v = slides_[i].curve.peek(static_cast<float>(elapsed / slides_[i].duration));
      put(*o, {v[0], v[1], v[2]});
      continue;
    }
    put(*o, slides_[i].to);
    slides_[i].over = true;
    // Moved out first: the handler may start slides, which grows the list.
    const std::function<void()> done = std::move(slides_[i].on_complete);
    if (!done) continue;
    // Built before the handler runs, because the handler may destroy the object.
    const std::string where = "slide of \"" + o->path() + "\": the completion handler failed";
    try {
      done();
    } catch (const std::exception& e) {
      log_error(where + ": " + e.what());
    } catch (...) {
      log_error(where);
    }
  }
  std::erase_if(slides_, [](const slide& s) { return s.over; });
}

bool move_local(object& target, glm::vec3 to, float seconds, std::function<void()> on_complete) {
  auto* t = target.owner_world().service<tween_system>();
  if (!t) {
    log_error("slide of \"" + target.path() + "\": no tween system in this world");
    return false;
  }
  t->move_local(target, to, seconds, std::move(on_complete));
  return true;
}

}  // namespace engine::tween
