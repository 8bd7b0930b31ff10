// `ikerude`: the menu screen controller.
// The menu screen controller. When the menu starts it localises the labels
// and title images, loads the coin balance (1500 on a first run, stored at
// once), decides whether the review survey is offered, counts each stage's
// collected prizes and shows stage 1 on the carousel; every frame it shows
// the coin balance. Its operations, bound to the menu's buttons, open and
// close the panels, grant coins (stored at once), page the stage carousel
// (menu_screen_carousel.cpp), start a stage, and answer the review survey
// (menu_screen_survey.cpp).
//
// The dialogs it offers at start-up (the survey; the daily bonus through
// boopen; the promotion panel's) open one at a time (`dialogs`).
//
// It owns the coin balance `money` shared by every scene. Slides and the
// review flow complete later on the main thread; a handler that runs after
// the menu is gone is dropped with its object. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/task.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_label.h"
#include "game/data/coin_balance.h"
#include "game/data/menu_data_holder.h"
#include "game/data/prize_catalogue.h"
#include "game/menu/startup_dialogs.h"
#include "game/stage/sprite_atlas.h"

namespace pelmo {

class ikerude : public engine::behaviour {
  PELMO_COMPONENT(ikerude)
 public:
  // The balance itself lives with the game data so that every scene's code
  // reaches it; this is the menu's name for it.
  static inline std::int64_t& money = coin_balance::money;

  engine::ref<engine::sound_source> bota;
  engine::sound_clip bot;
  engine::ref<engine::ui::rect_transform> ugoku;  // the carousel's card strip
  // The slide's target x and length; fixed, so not scene fields.
  float suuji = -724.0f;
  float jikan = 0.5f;
  engine::ref<engine::ui::image> image, imagetugi, imagemae;
  engine::ui::sprite sprite, spritetugi, spritemae;
  engine::ref<engine::ui::text_label> kane;
  engine::ref<engine::ui::text_label> sta, statugi, stamae;
  engine::ref<engine::ui::text_label> syou, syoutugi, syoumae;
  engine::ref<engine::ui::text_label> col, coltugi, colmae;
  engine::ref<engine::ui::text_label> lo, lotugi, lomae;
  engine::object_ref lo2, lo2tugi, lo2mae;
  // Each card's play button (bound to `ds`): it takes taps only while the
  // current stage is open.
  engine::ref<engine::ui::button> play, playtugi, playmae;
  engine::object_ref kakin, option, motimono, dai, bonus, porisi, rate, rate2;
  // The promotion, the daily bonus and the survey open one at a time.
  startup_dialogs dialogs;
  // The card strip's rest position in its parent, recorded at start-up.
  glm::vec3 pos{0.0f};
  std::vector<engine::ref<engine::ui::text_label>> honyakuyou;
  std::vector<engine::ref<engine::ui::image>> honyakuyou2;
  std::vector<engine::ui::sprite> honyakuyou3 = std::vector<engine::ui::sprite>(50);
  std::vector<std::string> honyaku = std::vector<std::string>(100);
  engine::ref<dosimo> playerScript;
  sprite_atlas Atlas;
  std::array<int, stage_count + 1> colji{};
  stage_slot_table colsuji{};
  slot_count_table colmax{};

  static void describe_statics(engine::fields& f) { f("money", money); }
  void describe(engine::fields& f) override;
  void awake() override;
  void start() override;
  void update() override;

  // Panels.
  void shopopen();
  void shopclose();
  void optiopen();
  void opticlose();
  void ophira();
  void optoji();
  void coleopen();
  void coleclose();
  void daiopen();
  void daiclose();
  void porihira();
  void poritoji();
  void boopen();
  void boclose();   // and adds the 500 bonus coins
  void boclose2();  // without coins
  // Coin grants; each stores the balance.
  void pluscoin();
  void plus();
  void plus2();
  void kakin1();
  void kakin2();
  void kakin3();
  void kakin4();
  // Writes `money` under "MONEY" and flushes; false (the player told)
  // when it was not kept.
  bool save();
  // Stage carousel.
  void migi();
  void hidari();
  void ds();
  // Review survey.
  void nidoto();
  void fun();
  void nofun();
  void dontknow();
  // The tracking-consent hook, run 0.25 s after start-up; it does nothing.
  void DelayIDFA();

 private:
  void play_button_sound();
  void grant(int coins);
  void localise(bool japanese);
  void count_collected();
  void show_stage_one();
  bool survey_offered();

  // The carousel: each card shows a stage picture, name, ratio and lock.
  struct card;
  card main_card();
  card next_card();
  card previous_card();
  void fill(const card& c, int stage);
  bool stage_open(int stage) const;
  void guard_play_buttons();
  std::string ratio_text(int stage) const;
  void slide(float x);
  void slide_ended();

  engine::task RequestReviewAndroid();
};

}  // namespace pelmo
