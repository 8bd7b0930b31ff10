// The stage carousel of the menu controller: a strip of three stage cards
// (previous, main, next) that slides one card to either side and then jumps
// back to rest with the main card refilled, so paging looks like one slide.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "game/menu/menu_screen.h"
#include "game/menu/panels.h"

namespace pelmo {

struct ikerude::card {
  const engine::ref<engine::ui::image>& picture;
  engine::ui::sprite& shown;
  const engine::ref<engine::ui::text_label>& name;
  const engine::ref<engine::ui::text_label>& ratio;
  const engine::ref<engine::ui::text_label>& lock_hint;
  const engine::object_ref& lock_cover;
};

ikerude::card ikerude::main_card() { return {image, sprite, sta, col, lo, lo2}; }
ikerude::card ikerude::next_card() { return {imagetugi, spritetugi, statugi, coltugi, lotugi, lo2tugi}; }
ikerude::card ikerude::previous_card() {
  return {imagemae, spritemae, stamae, colmae, lomae, lo2mae};
}

std::string ikerude::ratio_text(int stage) const {
  const bool known = stage >= 1 && stage <= stage_count;
  return honyaku[3] + std::to_string(known ? colji[stage] : 0) + "/" +
         std::to_string(known ? colmax[stage] : 0);
}

void ikerude::fill(const card& c, int stage) {
  c.shown = Atlas.get("stage" + std::to_string(stage));
  if (auto* picture = c.picture.get()) picture->set_sprite(c.shown);
  set_label(c.name, honyaku[1] + std::to_string(stage));
  const bool known = stage >= 1 && stage <= stage_count;
  // Texts 4 to 11 are the hints of stages 2 to 9 (stage 1, always open,
  // never shows its hint).
  if (known) set_label(c.lock_hint, honyaku[stage + 2]);
  set_label(c.ratio, ratio_text(stage));
  const bool open = stage_open(stage);
  show(c.lock_hint, !open);
  show(c.lock_cover, !open);
}

bool ikerude::stage_open(int stage) const {
  const dosimo* holder = playerScript.get();
  return holder && stage >= 1 && stage <= stage_count && holder->lomi[stage - 1] >= 1;
}

// A locked card's cover lies over its play button. But every card's button
// starts the current stage, and while a slide runs the card going out (an
// open stage, uncovered) is still under the finger: so the buttons follow
// the current stage, not their card's.
void ikerude::guard_play_buttons() {
  const dosimo* holder = playerScript.get();
  if (!holder) return;
  const bool open = stage_open(holder->stage);
  for (const auto* button : {&play, &playtugi, &playmae})
    if (auto* b = button->get()) b->set_interactable(open);
}

void ikerude::show_stage_one() {
  const card c = main_card();
  c.shown = Atlas.get("stage1");
  if (auto* picture = c.picture.get()) picture->set_sprite(c.shown);
  set_label(c.name, honyaku[1] + "1");
  show(c.lock_hint, false);
  show(c.lock_cover, false);
  const dosimo* holder = playerScript.get();
  set_label(c.ratio, ratio_text(holder ? holder->stage : 1));
  guard_play_buttons();
}

void ikerude::slide(float x) {
  engine::object* strip = ugoku ? &ugoku->owner() : nullptr;
  if (!strip) return;
  // The card that slides in is already filled, so the handler may run at
  // once: without a tween system the page still turns, only without the
  // slide.
  if (!engine::tween::move_local(*strip, {x, 0.0f, 0.0f}, jikan, [this] { slide_ended(); }))
    slide_ended();
}

void ikerude::slide_ended() {
  if (auto* strip = ugoku.get()) strip->set_local_position(pos);
  if (const dosimo* holder = playerScript.get()) fill(main_card(), holder->stage);
}

void ikerude::migi() {
  play_button_sound();
  dosimo* holder = playerScript.get();
  if (!holder) return;
  holder->stage = holder->stage > 8 ? 1 : holder->stage + 1;
  guard_play_buttons();
  fill(next_card(), holder->stage);
  slide(suuji);
}

void ikerude::hidari() {
  play_button_sound();
  dosimo* holder = playerScript.get();
  if (!holder) return;
  holder->stage = holder->stage < 2 ? 9 : holder->stage - 1;
  guard_play_buttons();
  fill(previous_card(), holder->stage);
  slide(-suuji);
}

void ikerude::ds() {
  play_button_sound();
  const dosimo* holder = playerScript.get();
  if (!holder) {
    engine::log_error("ikerude.ds: no menu data holder (playerScript); no stage to start");
    return;
  }
  the_world().load_scene("stage" + std::to_string(holder->stage));
}

}  // namespace pelmo
