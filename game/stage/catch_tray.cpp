/*
 * Turns bodies landing in the tray into saved counts. `contact_begin` first tries the unlock, then
 * counts the body, and both change only the holder's tables in memory; `store_catch` then saves
 * once and gives the feedback that the save allows. `caught_items_` and `caught_first_` carry the
 * result from `count_catch` to `store_catch` within the same contact. Weights change no table.
 */
#include "game/stage/catch_tray.h"

#include <charconv>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/data/save_data.h"
#include "game/data/stage_number.h"
#include "game/data/table_text.h"
#include "game/stage/fire_trigger.h"

namespace pelmo {


void bbbb::describe(engine::fields& f) {
  f("tore", tore);
  f("tore2", tore2);
  f("tore3", tore3);
  f("tama", tama);
  f("anime1", anime1);
  f("anime2", anime2);
  f("anime3", anime3);
  f("anime4", anime4);
  f("playerScript", playerScript);
  f("playerScript2", playerScript2);
  f("anime", anime);
  f("suji", suji);
  f("str", str);
  f("saisyo", saisyo);
  f("cards", cards);
}

void bbbb::start() {
  // A scene name without a stage number leaves `str` at 0.
  str = stage_number_from_scene_name(the_world().active_scene()).value_or(0);
  clock_.attach(*this);
}

void bbbb::contact_begin(const engine::contact& c) {
  if (!clock_.running()) return;
  const std::string& tag = c.other_tag;
  const bool opened = unlock(tag);
  engine::object* body = c.other.get();
  // A body already on its way out was counted by whatever removed it.
  const bool counted =
      (tag == "kasi" || tag == "lock") && body && !body->destroy_pending() && count_catch(*body);
  // Either result is enough to save: a lock whose name gives no item still opens its stage.
  if (opened || counted) store_catch(opened, counted);
  react_to_weight(tag);
}

bool bbbb::unlock(const std::string& tag) {
  ransu* holder = playerScript.get();
  if (saisyo || tag != "lock" || !holder) return false;
  // 0 in `lomi` means locked, so a lock landing when the stage is already open changes nothing
  // here. On stage 3 the entry is `lomi[3]`, and the screen is told that stage 4 opened.
  if (str < 0 || str >= static_cast<int>(holder->lomi.size()) || holder->lomi[str] != 0) return false;
  saisyo = true;
  holder->lomi[str] = 1;
  return true;
}

void bbbb::store_catch(bool opened, bool counted) {
  // Stored before anything shows it, so the screen never shows a catch the
  // store did not keep.
  ransu* holder = playerScript.get();
  // Without a holder there is nothing to save, and the catch passes as kept.
  const bool kept = !holder || holder->ha();
  if (!kept && opened) saisyo = false;  // the stage is still locked as stored
  if (kept && opened) {
    fire_trigger(anime, "ike");
    if (auto* feedback = cards.get()) feedback->unlocked(str + 1);
  }
  if (!counted) return;
  if (auto* source = tama.get(); source && kept) source->play_one_shot(tore);
  // Refreshed even when the save failed, so the panel shows the counts as they stand after the
  // undo.
  if (auto* screen = playerScript2.get()) screen->keihin_koukan();
  if (auto* feedback = cards.get(); feedback && kept) feedback->caught(caught_items_, caught_first_);
}

bool bbbb::count_item(engine::object& body, std::string_view piece, int* n_out, bool* first_time) {
  ransu* holder = playerScript.get();
  int n = -1;
  std::string_view digits = piece;
  while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
  while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
  // `from_chars` takes no leading blanks, hence the trimming, and stops at the first character
  // that does not fit. Comparing `r.ptr` with the end therefore refuses "49x", while a minus sign
  // does parse and is caught by the `n < 0` test.
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  const bool whole = !digits.empty() && r.ec == std::errc() && r.ptr == digits.data() + digits.size();
  if (!whole || n < 0 || n >= static_cast<int>(prize_count_entries)) {
    engine::log_error("catch tray: \"" + engine::outside_text(body.name()) + "\" names no item (\"" +
                      engine::outside_text(piece) + "\" is not a number from 0 to 199); nothing counted for it");
    return false;
  }
  if (holder) {
    int& count = holder->gomi[static_cast<std::size_t>(n)];
    // Must be read before the count changes: -1 marks an item never caught, and it goes to 1, not
    // 0. With item 1 at -1, "butu,1,1,5" leaves it at 2.
    if (first_time && count == -1) *first_time = true;
    // A count at the top of its range stays there rather than wrap.
    if (count == -1) count = 1;
    else if (count < std::numeric_limits<int>::max()) ++count;
  }
  if (n_out) *n_out = n;
  return true;
}

bool bbbb::count_catch(engine::object& body) {
  // The body stays until the end of the frame, so its name can still be read below.
  the_world().destroy(body);
  const std::vector<std::string> pieces = split_table_text(body.name());
  bool counted = false, refused = false, first_time = false;
  std::vector<int>& items = caught_items_;
  items.clear();
  if (pieces.front() == "butu") {
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      int n = 0;
      const bool ok = count_item(body, pieces[i], &n, &first_time);
      (ok ? counted : refused) = true;
      if (ok) items.push_back(n);
    }
  } else {
    int n = 0;
    // The whole name is parsed, not the first piece, so a list without "butu" in front, such as
    // "49,50", is refused.
    if (count_item(body, body.name(), &n, &first_time)) {
      suji = n;
      counted = true;
      items.push_back(n);
    } else {
      refused = true;
    }
  }
  caught_first_ = first_time;
  // A name that named nothing countable changes nothing worth storing.
  return counted || !refused;
}

void bbbb::react_to_weight(const std::string& tag) {
  if (tag == "omori1") fire_trigger(anime1, "otita");
  else if (tag == "omori2") fire_trigger(anime2, "otita");
  else if (tag == "omori3") {
    if (auto* rb = anime3.get()) rb->set_kinematic(false);
  } else if (tag == "omori4") fire_trigger(anime4, "otita");
}

}  // namespace pelmo
