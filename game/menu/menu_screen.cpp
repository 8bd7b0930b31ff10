/*
 * Sets up the menu, keeps its coin label current and turns button operations into panel changes
 * and coin grants. start fills the text, sprite and prize tables that the carousel and survey
 * methods read, so it has to run before them. Panels opened by a button are shown at once, while
 * the survey and the bonus are offered to `dialogs`, which update advances. Every coin grant goes
 * through one method that changes the shared balance and saves it.
 */
#include "game/menu/menu_screen.h"

#include "engine/core/world.h"
#include "game/data/balance_text.h"
#include "game/menu/menu_texts.h"
#include "game/menu/panels.h"

namespace pelmo {

namespace {
constexpr double consent_hook_delay = 0.25;  // game seconds after start-up
constexpr int daily_bonus = 500;
}  // namespace

// The strings are the names under which fields and operations are registered. Renaming a member is
// harmless as long as its string stays; changing a string cuts off whatever refers to it by that
// name.
void ikerude::describe(engine::fields& f) {
  f("bota", bota);
  f("bot", bot);
  f("ugoku", ugoku);
  f("image", image);
  f("imagetugi", imagetugi);
  f("imagemae", imagemae);
  f("sprite", sprite);
  f("spritetugi", spritetugi);
  f("spritemae", spritemae);
  f("kane", kane);
  f("sta", sta);
  f("statugi", statugi);
  f("stamae", stamae);
  f("syou", syou);
  f("syoutugi", syoutugi);
  f("syoumae", syoumae);
  f("col", col);
  f("coltugi", coltugi);
  f("colmae", colmae);
  f("lo", lo);
  f("lotugi", lotugi);
  f("lomae", lomae);
  f("lo2", lo2);
  f("lo2tugi", lo2tugi);
  f("lo2mae", lo2mae);
  f("play", play);
  f("playtugi", playtugi);
  f("playmae", playmae);
  f("kakin", kakin);
  f("option", option);
  f("motimono", motimono);
  f("dai", dai);
  f("bonus", bonus);
  f("porisi", porisi);
  f("rate", rate);
  f("rate2", rate2);
  f("pos", pos);
  f("honyakuyou", honyakuyou);
  f("honyakuyou2", honyakuyou2);
  f("honyakuyou3", honyakuyou3);
  f("honyaku", honyaku);
  f("playerScript", playerScript);
  f("Atlas", Atlas);
  f("colji", colji);
  f("colsuji", colsuji);
  f("colmax", colmax);
  f.op("shopopen", [this] { shopopen(); });
  f.op("shopclose", [this] { shopclose(); });
  f.op("optiopen", [this] { optiopen(); });
  f.op("opticlose", [this] { opticlose(); });
  f.op("ophira", [this] { ophira(); });
  f.op("optoji", [this] { optoji(); });
  f.op("coleopen", [this] { coleopen(); });
  f.op("coleclose", [this] { coleclose(); });
  f.op("daiopen", [this] { daiopen(); });
  f.op("daiclose", [this] { daiclose(); });
  f.op("porihira", [this] { porihira(); });
  f.op("poritoji", [this] { poritoji(); });
  f.op("boopen", [this] { boopen(); });
  f.op("boclose", [this] { boclose(); });
  f.op("boclose2", [this] { boclose2(); });
  f.op("pluscoin", [this] { pluscoin(); });
  f.op("plus", [this] { plus(); });
  f.op("plus2", [this] { plus2(); });
  f.op("kakin1", [this] { kakin1(); });
  f.op("kakin2", [this] { kakin2(); });
  f.op("kakin3", [this] { kakin3(); });
  f.op("kakin4", [this] { kakin4(); });
  f.op("save", [this] { save(); });
  f.op("migi", [this] { migi(); });
  f.op("hidari", [this] { hidari(); });
  f.op("ds", [this] { ds(); });
  f.op("nidoto", [this] { nidoto(); });
  f.op("fun", [this] { fun(); });
  f.op("nofun", [this] { nofun(); });
  f.op("dontknow", [this] { dontknow(); });
  f.op("DelayIDFA", [this] { DelayIDFA(); });
}

void ikerude::awake() { show(bonus, false); }

// The order matters: localise takes title sprites from Atlas, the labels need honyaku filled,
// count_collected reads colsuji, and show_stage_one prints a ratio from colji and colmax.
void ikerude::start() {
  engine::world& w = the_world();
  w.platform().target_frame_rate = 60;
  w.invoke_after(owner(), consent_hook_delay, [this] { DelayIDFA(); });
  Atlas = load_game_atlas();
  localise(w.platform().is_japanese());
  // Recorded before any slide can move the strip, since slide_ended puts it back at `pos` after
  // each page.
  if (auto* strip = ugoku.get()) pos = strip->local_position();
  for (const engine::object_ref* panel : {&dai, &kakin, &option, &motimono, &porisi, &rate2})
    show(*panel, false);
  load_balance(w);
  show(rate, false);
  // Offered only after `rate` has been hidden above, so that hiding cannot undo an opening.
  if (survey_offered()) dialogs.offer(rate);
  fill_colmax(colmax);
  fill_colsuji(colsuji);
  count_collected();
  for (const auto* cost : {&syou, &syoutugi, &syoumae}) set_label(*cost, honyaku[2]);
  show_stage_one();
}

void ikerude::localise(bool japanese) {
  fill_menu_texts(honyaku, japanese);
  // Sprite names are base plus language, such as "op_title" and "_jp" giving "op_title_jp". Atlas
  // must be loaded by now.
  for (std::size_t i = 0; i < title_sprite_bases.size(); ++i)
    honyakuyou3[i] = Atlas.get(std::string(title_sprite_bases[i]) + (japanese ? "_jp" : "_en"));
  // Stops at the shorter of the scene's label list and the 91 known labels, so a scene with fewer
  // labels still works.
  for (std::size_t k = 0; k < honyakuyou.size() && k < menu_label_count; ++k)
    set_label(honyakuyou[k], honyaku[menu_label_text(static_cast<int>(k))]);
  for (std::size_t i = 0; i < honyakuyou2.size() && i < title_sprite_bases.size(); ++i)
    if (auto* title = honyakuyou2[i].get()) title->set_sprite(honyakuyou3[i]);
}

// Adds to colji without clearing it first, so it relies on the zeroed array and on running once; a
// second run would double the ratios. Without a holder the counts stay 0.
void ikerude::count_collected() {
  const dosimo* holder = playerScript.get();
  if (!holder) return;
  for (int s = 1; s <= stage_count; ++s)
    for (int c = 1; c <= max_stage_slots; ++c) {
      // Slots past a stage's count hold 0, which names no prize and whose
      // count entry is never caught.
      const int prize = colsuji[s][c];
      // A count of 0 still marks the prize as collected; only a negative count leaves it out. The
      // test for prize >= 1 comes first so that an empty slot never reaches gomi.
      if (prize >= 1 && holder->gomi[prize] >= 0) ++colji[s];
    }
}

// The label is rewritten every frame, so code that changes `money` need not refresh it.
void ikerude::update() {
  set_label(kane, honyaku[12] + write_balance_text(money));
  dialogs.next();
}

void ikerude::play_button_sound() {
  if (auto* source = bota.get()) source->play_one_shot(bot);
}

void ikerude::shopopen() {
  play_button_sound();
  show(kakin, true);
}
void ikerude::shopclose() { show(kakin, false); }
void ikerude::optiopen() { show(option, true); }
void ikerude::opticlose() { show(option, false); }
void ikerude::ophira() {
  play_button_sound();
  show(option, true);
}
void ikerude::optoji() { show(option, false); }
void ikerude::coleopen() {
  play_button_sound();
  show(motimono, true);
}
void ikerude::coleclose() { show(motimono, false); }
void ikerude::daiopen() {
  play_button_sound();
  show(dai, true);
}
void ikerude::daiclose() { show(dai, false); }
void ikerude::porihira() {
  play_button_sound();
  show(porisi, true);
}
void ikerude::poritoji() { show(porisi, false); }
// Queued instead of shown, so the bonus waits its turn behind another start-up dialog.
void ikerude::boopen() { dialogs.offer(bonus); }
void ikerude::boclose() {
  show(bonus, false);
  grant(daily_bonus);
}
void ikerude::boclose2() { show(bonus, false); }

// Leaves memory and storage agreeing: if the save fails, the balance returns to its value before
// the credit. With 1500 coins, kakin2 makes 2700, and a failed save puts 1500 back. When
// credit_coins returns false, nothing is saved.
void ikerude::grant(int coins) {
  const auto stored = coin_balance::money;
  if (credit_coins(coins) && !save()) coin_balance::money = stored;
}
void ikerude::pluscoin() { grant(500); }
void ikerude::plus() { grant(200); }
void ikerude::plus2() { grant(500); }
void ikerude::kakin1() { grant(500); }
void ikerude::kakin2() { grant(1200); }
void ikerude::kakin3() { grant(3300); }
void ikerude::kakin4() { grant(7500); }

bool ikerude::save() { return store_balance(the_world()); }

void ikerude::DelayIDFA() {}

}  // namespace pelmo
