/*
 * Builds the rating panel out of world objects and records a single answer from its buttons. The
 * constructor lays out a veil, two lines of text, five stars and a pass button under one root; the
 * buttons' handlers call answer(), which stores the result and destroys the root. Nothing calls
 * the owner back: it learns of the answer by polling open().
 */
#include "services/review/rating_dialog.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace services {

namespace {

using engine::object;
namespace ui = engine::ui;

// Over the game's own canvases, whatever their order.
constexpr int dialog_sort_order = 1000;
// Stars stand empty until the player picks one: a dialog that opened with
// five filled stars looked as if it had been answered already.
constexpr glm::vec4 star_outline{0.55f, 0.42f, 0.12f, 1.0f};
constexpr glm::vec4 ink{0.22f, 0.18f, 0.25f, 1.0f};

// Anchors are fractions of the parent. Where the two coincide, `size` is the rectangle's own;
// where they span 0 to 1 it is added to the parent's, so 0 fills the parent and -80 leaves it 80
// narrower.
object& rectangle(engine::world& w, const char* name, object& parent, glm::vec2 anchor_min,
                  glm::vec2 anchor_max, glm::vec2 position, glm::vec2 size) {
  object& o = w.create_object(name, &parent);
  auto& r = o.add<ui::rect_transform>();
  r.set_anchors(anchor_min, anchor_max);
  r.set_anchored_position(position);
  r.set_size_delta(size);
  return o;
}

void label(object& o, const std::string& text, int font_size, glm::vec4 colour) {
  auto& l = o.add<ui::text_label>();
  l.set_text(text);
  l.set_font_size(font_size);
  l.set_colour(colour);
}

}  // namespace

rating_dialog::rating_dialog(engine::world& w, bool japanese) : world_(w) {
  object& root = w.create_object(root_name);
  root.set_survives_scene_load(true);
  root.add<ui::canvas>().set_sort_order(dialog_sort_order);
  root_ = root.handle();

  // A dim veil over the whole screen keeps taps from the game below.
  object& veil = rectangle(w, "veil", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  veil.add<ui::image>().set_colour({0, 0, 0, 0.55f});

  object& panel = rectangle(w, "panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 620});
  panel.add<ui::image>().set_sprite(ui::sprite("atlas", "panel"));

  label(rectangle(w, "title", panel, {0, 1}, {1, 1}, {0, -110}, {-80, 110}),
        japanese ? "ペルモを楽しんでいますか?" : "Enjoying Pelmo?", 54, ink);
  label(rectangle(w, "prompt", panel, {0, 1}, {1, 1}, {0, -200}, {-80, 80}),
        japanese ? "星をタップして評価してください" : "Tap a star to rate it.", 38, ink);

  for (int stars = 1; stars <= 5; ++stars) {
    const std::string name = "star" + std::to_string(stars);
    // The offsets run -300, -150, 0, 150 and 300, so stars 140 wide stand 10 apart and fit the 860
    // of the panel.
    object& star = rectangle(w, name.c_str(), panel, {0.5f, 0.5f}, {0.5f, 0.5f},
                             {(stars - 3) * 150.0f, -10.0f}, {140, 140});
    label(star, "\u2606", 120, star_outline);
    // The handler holds `this`, which ties the buttons to the dialog's lifetime.
    star.add<ui::button>().add_click_handler([this, stars] { answer(stars); });
  }

  object& later = rectangle(w, "not_now", panel, {0.5f, 0}, {0.5f, 0}, {0, 110}, {380, 120});
  later.add<ui::image>().set_sprite(ui::sprite("atlas", "button"));
  later.add<ui::button>().add_click_handler([this] { answer(0); });
  label(rectangle(w, "label", later, {0, 0}, {1, 1}, {0, 0}, {0, 0}),
        japanese ? "あとで" : "Not now", 44, ink);
}

rating_dialog::~rating_dialog() {
  // After an answer the objects stay until the frame ends, so a dialog deleted in that time finds
  // them already pending and leaves them alone.
  if (object* o = root_.get(); o && !o->destroy_pending()) world_.destroy(*o);
}

void rating_dialog::answer(int stars) {
  // The buttons outlast the answer until the frame ends, so a second tap may still arrive. The
  // first one counts, and a pass (0) is an answer too.
  if (stars_ >= 0) return;
  stars_ = stars;
  engine::log_info(stars > 0 ? "review: the player gave " + std::to_string(stars) + " stars"
                             : std::string("review: the player passed"));
  if (object* o = root_.get()) world_.destroy(*o);
}

}  // namespace services
