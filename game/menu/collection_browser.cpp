/*
 * Shows the prize counts page by page and sells single prizes from them. The holder's page number
 * and counts are the shared state: kana copies the counts into nomi, and draw then prints from
 * that copy, so kana has to run first whenever counts may have changed. Paging changes the page
 * number, draws the neighbouring panel and slides the strip; the slide's end puts the strip back
 * and redraws the main panel. A sale changes the balance and count together and undoes both if
 * saving fails.
 */
#include "game/menu/collection_browser.h"

#include <string>

#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "game/data/coin_balance.h"
#include "game/data/table_text.h"
#include "game/menu/panels.h"

namespace pelmo {

namespace {

// The strip's height above its rest line at the end of a slide.
constexpr float slide_y = 6.2f;

std::string page_text(int page_number) { return std::to_string(page_number) + "/11"; }

// Gives nullptr both for an index outside the list and for an empty reference, so a scene may
// leave slots unfilled.
template <class T>
T* slot_of(const std::vector<engine::ref<T>>& list, int s) {
  return s >= 0 && s < static_cast<int>(list.size()) ? list[s].get() : nullptr;
}

}  // namespace

// Holds references into the browser's own members, so one draw serves all three panels; it is
// built for a single call and must not outlive the browser.
struct col::panel {
  const engine::ref<engine::ui::text_label>& page_label;
  const labels& counts;
  const images& pictures;
  sprites& shown;
  const covers& question_marks;
};

col::panel col::main_panel() { return {page, ko, image, sprite, hatena}; }
col::panel col::next_panel() { return {tugipage, kotugi, image_t, sprite_t, hatena_t}; }
col::panel col::previous_panel() { return {maepage, komae, image_m, sprite_m, hatena_m}; }

void col::describe(engine::fields& f) {
  f("ugoku", ugoku);
  f("playerScript", playerScript);
  f("bota", bota);
  f("bot", bot);
  f("suuji", suuji);
  f("jikan", jikan);
  f("pos", pos);
  f("nomi", nomi);
  f("page", page);
  f("tugipage", tugipage);
  f("maepage", maepage);
  f("ko", ko);
  f("kotugi", kotugi);
  f("komae", komae);
  f("image", image);
  f("sprite", sprite);
  f("image_t", image_t);
  f("sprite_t", sprite_t);
  f("image_m", image_m);
  f("sprite_m", sprite_m);
  f("hatena", hatena);
  f("hatena_t", hatena_t);
  f("hatena_m", hatena_m);
  f("Atlas", Atlas);
  f("price", price);
  f.op("next", [this] { next(); });
  f.op("mae", [this] { mae(); });
  f.op("kae", [this] { kae(); });
  f.op("kae2", [this] { kae2(); });
  f.op("kae3", [this] { kae3(); });
  f.op("kae4", [this] { kae4(); });
  f.op("kae5", [this] { kae5(); });
  f.op("kae6", [this] { kae6(); });
  f.op("idou1", [this] { idou1(); });
  f.op("kana", [this] { kana(); });
  f.op("kana2", [this] { kana2(); });
}

// The order matters: draw needs the atlas and the counts from kana, and pos must be read before
// any slide moves the strip.
void col::start() {
  Atlas = load_game_atlas();
  if (auto* holder = playerScript.get()) holder->matumoto = 1;
  kana();
  set_label(page, page_text(1));
  draw(main_panel(), 1, true);
  if (auto* strip = ugoku.get()) pos = strip->local_position();
  fill_price(price);
}

// Without a holder this is 0, a page draw refuses.
int col::current_page() const {
  const dosimo* holder = playerScript.get();
  return holder ? holder->matumoto : 0;
}

void col::kana() {
  const dosimo* holder = playerScript.get();
  if (!holder) return;
  nomi = holder->gomi;
  // Entry 0 names no prize and is copied as it is.
  for (std::size_t n = 1; n < nomi.size(); ++n)
    if (nomi[n] == -1) nomi[n] = 0;
}

void col::draw(const panel& p, int page_number, bool covers_too) {
  if (page_number < 1 || page_number > pages) return;
  const dosimo* holder = playerScript.get();
  for (int s = 1; s <= slots_per_page; ++s) {
    // Prizes are numbered from 1 across the pages: page 3, slot 2 is 6 * 2 + 2 = 14, and the last
    // slot of page 11 is 66.
    const int n = slots_per_page * (page_number - 1) + s;
    if (s < static_cast<int>(p.shown.size())) {
      p.shown[s] = Atlas.get(std::to_string(n));
      if (auto* picture = slot_of(p.pictures, s)) picture->set_sprite(p.shown[s]);
    }
    if (auto* count = slot_of(p.counts, s)) count->set_text(std::to_string(nomi[n]));
    // Read from the holder, not from nomi, where kana has already turned the never-caught mark -1
    // into 0.
    if (covers_too && holder && s < static_cast<int>(p.question_marks.size()))
      show(p.question_marks[s], holder->gomi[n] == -1);
  }
}

// Covers can stay as they are after a sale: it takes a count no lower than 0, never back to -1.
void col::kana2() { draw(main_panel(), current_page(), false); }

void col::play_button_sound() {
  if (auto* source = bota.get()) source->play_one_shot(bot);
}

void col::slide(float x) {
  engine::object* strip = ugoku ? &ugoku->owner() : nullptr;
  if (!strip) return;
  // The panel that slides in is already drawn, so without a tween system
  // the page turns at once.
  if (!engine::tween::move_local(*strip, {x, slide_y, 0.0f}, jikan, [this] { slide_ended(); }))
    slide_ended();
}

// The strip returns to rest and the main panel takes the current page in the same call, so the
// jump back does not show.
void col::slide_ended() {
  if (auto* strip = ugoku.get()) strip->set_local_position(pos);
  set_label(page, page_text(current_page()));
  draw(main_panel(), current_page(), true);
}

void col::next() {
  play_button_sound();
  kana();
  dosimo* holder = playerScript.get();
  if (!holder) return;
  // Page 10 goes to 11, and 11 wraps to 1. The number changes before the slide because slide_ended
  // draws whatever page is current by then.
  holder->matumoto = holder->matumoto <= pages - 1 ? holder->matumoto + 1 : 1;
  set_label(tugipage, page_text(holder->matumoto));
  draw(next_panel(), holder->matumoto, true);
  slide(suuji);
}

void col::mae() {
  play_button_sound();
  kana();
  dosimo* holder = playerScript.get();
  if (!holder) return;
  holder->matumoto = holder->matumoto == 1 ? pages : holder->matumoto - 1;
  set_label(maepage, page_text(holder->matumoto));
  draw(previous_panel(), holder->matumoto, true);
  // The opposite direction to next: with the default suuji of -717 the strip ends at x = 717.
  slide(-suuji);
}

void col::idou1() {
  if (auto* strip = ugoku.get()) engine::tween::move_local(strip->owner(), {suuji, 0.0f, 0.0f}, jikan);
}

void col::sell(int slot) {
  play_button_sound();
  dosimo* holder = playerScript.get();
  if (!holder) return;
  const int p = holder->matumoto;
  if (p >= 1 && p <= pages) {
    // Page 2, slot 3 is prize 6 * 1 + 3 = 9, the same numbering as in draw.
    const int n = slots_per_page * (p - 1) + slot;
    // A balance too full to take the price keeps the prize.
    const auto stored_money = coin_balance::money;
    const int stored_count = holder->gomi[n];
    // The count is tested first, so no coins are credited for a prize that is not held.
    if (holder->gomi[n] >= 1 && credit_coins(price[n])) --holder->gomi[n];
    // The coins and the prize in one write; a sale the store did not keep
    // is undone before anything shows it (the player is told).
    if (!holder->save_sale()) {
      coin_balance::money = stored_money;
      // hozon is rebuilt after the count is restored, so that the text matches the table again.
      holder->gomi[n] = stored_count;
      holder->hozon = write_table_text(holder->gomi);
    }
  } else {
    holder->save_sale();
  }
  // kana2 prints nomi, so the copy is refreshed first; after an undone sale this shows the
  // restored count.
  kana();
  kana2();
}

void col::kae() { sell(1); }
void col::kae2() { sell(2); }
void col::kae3() { sell(3); }
void col::kae4() { sell(4); }
void col::kae5() { sell(5); }
void col::kae6() { sell(6); }

}  // namespace pelmo
