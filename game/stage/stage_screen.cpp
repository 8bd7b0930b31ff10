/*
 * Runs the stage's screen: start() works out the stage number, fills the texts and tables and
 * shows the first prize, and the operations registered in describe() then open panels, take
 * payment, add coins and page through the prizes. The balance is the shared coin_balance::money;
 * payments and grants change it first, then store it, and put the old value back if storing fails.
 * The first successful payment also sets the moment from which the machine clock counts.
 */
#include "game/stage/stage_screen.h"

#include "engine/core/world.h"
#include "game/data/balance_text.h"
#include "game/data/coin_balance.h"
#include "game/data/stage_number.h"
#include "game/stage/stage_texts.h"

namespace pelmo {

namespace {
// The play label in localise() spells out 100 itself, so a new cost has to be changed there too.
constexpr int play_cost = 100;

void set_label(const engine::ref<engine::ui::text_label>& l, std::string text) {
  // An unset label is passed over, so a scene may leave out labels it does not use.
  if (auto* label = l.get()) label->set_text(std::move(text));
}

void show(const engine::object_ref& panel, bool on) {
  if (auto* o = panel.get()) o->set_active(on);
}

bool shown(const engine::object_ref& panel) {
  auto* o = panel.get();
  // Looks at the panel's own switch, not at whether its parents are shown.
  return o && o->active_self();
}
}  // namespace

void gui::describe(engine::fields& f) {
  f("piko", piko);
  f("bot", bot);
  f("pure1", pure1);
  f("pure2", pure2);
  f("bota", bota);
  f("kane", kane);
  f("namae", namae);
  f("title", title);
  f("image", image);
  f("sprite", sprite);
  f("pic", pic);
  f("soubadesu", soubadesu);
  f("playerScript", playerScript);
  f("first", first);
  f("shop", shop);
  f("keihin", keihin);
  f("honto", honto);
  f("honyakuyou", honyakuyou);
  f("honyaku", honyaku);
  f("honyakuyou2", honyakuyou2);
  f("honyakuyou3", honyakuyou3);
  f("Atlas", Atlas);
  f("str", str);
  f("colsuji", colsuji);
  f("colmax", colmax);
  f("price", price);
  f("boss", boss);
  f.op("kesi", [this] { kesi(); });
  f.op("modo", [this] { modo(); });
  f.op("kakintoji", [this] { kakintoji(); });
  f.op("kei", [this] { kei(); });
  f.op("keitoji", [this] { keitoji(); });
  f.op("tuika", [this] { tuika(); });
  f.op("tuikatoji", [this] { tuikatoji(); });
  f.op("suberu", [this] { suberu(); });
  f.op("suberu2", [this] { suberu2(); });
  f.op("suberu3", [this] { suberu3(); });
  f.op("maji", [this] { maji(); });
  f.op("yameta", [this] { yameta(); });
  f.op("yameru", [this] { yameru(); });
  f.op("makemoney", [this] { makemoney(); });
  f.op("kakin1", [this] { kakin1(); });
  f.op("kakin2", [this] { kakin2(); });
  f.op("kakin3", [this] { kakin3(); });
  f.op("kakin4", [this] { kakin4(); });
  f.op("koukan", [this] { koukan(); });
  f.op("keihin_koukan", [this] { keihin_koukan(); });
  f.op("save", [this] { save(); });
}

void gui::start() {
  Atlas = load_game_atlas();
  engine::world& w = the_world();
  // A scene without digits is no stage: every stage table lookup then finds
  // nothing and the panel stays empty.
  str = stage_number_from_scene_name(w.active_scene()).value_or(0);
  // Needs `Atlas` and `str` from above for the sprites, and must run before koukan() below, which
  // reads the translated names.
  localise();
  fill_price(price);
  fill_colmax(colmax);
  fill_colsuji(colsuji);
  show(first, true);
  show(shop, false);
  show(keihin, false);
  show(honto, false);
  // Slot 0 stands for no prize yet, so the koukan() call below steps to slot 1 and draws it.
  if (auto* holder = playerScript.get()) holder->ransuu = 0;
  koukan();
  for (std::size_t i = 0; i < boss.size() && i < 9; ++i) show(boss[i], false);
  // Stages count from 1 and the array from 0, so stage 3 shows boss[2]; a scene with stage 0 shows
  // none.
  if (str >= 1 && str <= static_cast<int>(boss.size())) show(boss[str - 1], true);
}

void gui::localise() {
  const bool ja = the_world().platform().is_japanese();
  for (const stage_text& t : stage_texts())
    honyaku[t.entry] = std::string(ja ? t.japanese : t.english);
  // Prize names go into the same table as the screen texts, from prize_name_offset on, where
  // keihin_koukan() reads them.
  fill_prize_names(honyaku, ja);
  for (std::size_t k = 0; k < stage_sprite_bases.size(); ++k)
    honyakuyou3[k] = Atlas.get(std::string(stage_sprite_bases[k]) + (ja ? "_jp" : "_en"));

  // Label k takes the entry of its use: 1..12 from 6..17, 13..16 from 18,
  // then 19, 20, 21, 22, 100, 101..104.
  static constexpr std::array<int, 26> label_entry = {
      0,  6,  7,  8,  9,  10, 11, 12, 13, 14,  15,  16,  17,
      18, 18, 18, 18, 19, 20, 21, 22, 100, 101, 102, 103, 104};
  // Entry 0 of the table is only a filler, since label 0 is put together from the cost and the
  // currency text. The bounds check uses the shorter of the two arrays.
  for (std::size_t k = 0; k < honyakuyou.size() && k < label_entry.size(); ++k)
    set_label(honyakuyou[k], k == 0 ? "1Play 100" + honyaku[3] : honyaku[label_entry[k]]);

  for (std::size_t k = 0; k < honyakuyou2.size() && k < 9; ++k) {
    auto* img = honyakuyou2[k].get();
    if (!img) continue;
    const bool odd_stage = str >= 1 && str <= 9 && str % 2 == 1;
    // The first eight pictures are the same on every stage; only the ninth varies: stage 3 takes
    // sprite 8, stage 4 takes sprite 9, and so does a scene without a stage number.
    img->set_sprite(k < 8 ? honyakuyou3[k] : honyakuyou3[odd_stage ? 8 : 9]);
  }
}

// Rewritten every frame, so code that changes the balance need not refresh the label.
void gui::update() { set_label(kane, honyaku[1] + write_balance_text(coin_balance::money)); }

void gui::play(const engine::sound_clip& clip) {
  if (auto* source = bota.get()) source->play_one_shot(clip);
}

void gui::kesi() {
  // Exactly 100 coins are enough and leave 0; with 99 the shop opens instead and nothing is taken.
  if (coin_balance::money >= play_cost) {
    const auto stored = coin_balance::money;
    coin_balance::money -= play_cost;
    // A payment the store did not keep is no payment: the coins go back
    // and the start panel stays up (the player is told why).
    if (!save()) {
      coin_balance::money = stored;
      play(bot);
      return;
    }
    // modo() can bring the start panel back, and paying again costs another 100. The clock keeps
    // its first start time, since resetting it would make the pusher jump back in its stroke.
    if (!paid_) {
      paid_ = true;
      paid_at_ = the_world().time().game_time;
    }
    play(piko);
    show(first, false);
  } else {
    play(bot);
    show(shop, true);
    save();
  }
}

void gui::modo() { show(first, true); }
void gui::kakintoji() { show(shop, false); }
void gui::kei() {
  play(bot);
  show(keihin, true);
}
void gui::keitoji() { show(keihin, false); }
void gui::tuika() {
  play(bot);
  // The sound plays in any case, but the shop is not opened over the prize panel.
  if (!shown(shop) && !shown(keihin)) show(shop, true);
}
void gui::tuikatoji() { show(shop, false); }
void gui::suberu() { play(bot); }
void gui::suberu2() { play(pure1); }
void gui::suberu3() { play(pure2); }
void gui::maji() {
  show(honto, true);
  play(bot);
}
void gui::yameta() {
  show(honto, false);
  play(bot);
}
void gui::yameru() { the_world().load_scene("saisyo"); }

void gui::grant(int coins) {
  const auto stored = coin_balance::money;
  // Stores only when the credit was accepted. If storing fails, the balance returns to the value
  // taken before the credit, so the screen never shows coins that were not kept.
  if (credit_coins(coins) && !save()) coin_balance::money = stored;
}
void gui::makemoney() { grant(200); }
void gui::kakin1() { grant(500); }
void gui::kakin2() { grant(1200); }
void gui::kakin3() { grant(3300); }
void gui::kakin4() { grant(7500); }

void gui::koukan() {
  auto* holder = playerScript.get();
  if (!holder) return;
  const int slots = str >= 0 && str < static_cast<int>(colmax.size()) ? colmax[str] : 0;
  // Steps through slots 1 to `slots` and wraps: with 3 slots it goes 1, 2, 3, 1. With none it is
  // set to 1, which keihin_koukan() then rejects.
  if (holder->ransuu < slots) ++holder->ransuu;
  else holder->ransuu = 1;
  keihin_koukan();
}

void gui::keihin_koukan() {
  auto* holder = playerScript.get();
  if (!holder || str < 0 || str >= static_cast<int>(colmax.size())) return;
  const int k = holder->ransuu;
  // Slots count from 1; this check keeps the table lookup below within the stage's filled part.
  if (k < 1 || k > colmax[str]) return;
  // `p` is the prize number, the key for its name, picture, price and count alike.
  const int p = colsuji[str][k];
  set_label(title, honyaku[prize_name_offset + p]);
  sprite = Atlas.get(std::to_string(p));
  set_label(soubadesu, honyaku[2] + std::to_string(price[p]) + honyaku[3]);
  const int count = holder->gomi[p];
  // A count of -1 is a state of its own, apart from 0: it replaces the picture and shows a text in
  // place of the number, while title and price stay visible.
  if (count == -1) {
    set_label(namae, "(" + honyaku[4] + ")");
    sprite = Atlas.get("hatena");
  } else {
    set_label(namae, "(" + honyaku[5] + "\u00D7" + std::to_string(count) + ")");
  }
  if (auto* img = image.get()) img->set_sprite(sprite);
}

// The result matters to kesi() and grant(), which undo their change to the balance when it is
// false.
bool gui::save() { return store_balance(the_world()); }

}  // namespace pelmo
