// `gui`: the stage screen controller.
// The stage screen controller: learns the stage number, localises the
// labels and pictures, fills its copy of the prize catalogue, shows the coin
// balance every frame, charges 100 coins for a play, opens and closes the
// stage's four panels (start `first`, coin shop `shop`, prize panel
// `keihin`, return confirmation `honto`), grants the shop's coin packs,
// returns to the menu, shows this stage's own object of `boss`, and runs the
// prize panel (`koukan`, `keihin_koukan`).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_label.h"
#include "game/data/prize_catalogue.h"
#include "game/data/stage_data_holder.h"
#include "game/stage/sprite_atlas.h"

namespace pelmo {

class gui : public engine::behaviour {
  PELMO_COMPONENT(gui)
 public:
  engine::sound_clip piko, bot, pure1, pure2;
  engine::ref<engine::sound_source> bota;
  engine::ref<engine::ui::text_label> kane;
  engine::ref<engine::ui::text_label> namae;
  engine::ref<engine::ui::text_label> title;
  engine::ref<engine::ui::image> image;
  engine::ui::sprite sprite;
  engine::object_ref pic;
  engine::ref<engine::ui::text_label> soubadesu;
  engine::ref<ransu> playerScript;
  engine::object_ref first, shop, keihin, honto;
  std::vector<engine::ref<engine::ui::text_label>> honyakuyou;
  std::vector<std::string> honyaku = std::vector<std::string>(150);
  std::vector<engine::ref<engine::ui::image>> honyakuyou2;
  std::vector<engine::ui::sprite> honyakuyou3 = std::vector<engine::ui::sprite>(50);
  sprite_atlas Atlas;
  int str = 0;
  stage_slot_table colsuji{};
  slot_count_table colmax{};
  price_table price{};
  std::vector<engine::object_ref> boss;

  void describe(engine::fields& f) override;
  void start() override;
  void update() override;

  void kesi();
  void modo();
  void kakintoji();
  void kei();
  void keitoji();
  void tuika();
  void tuikatoji();
  void suberu();
  void suberu2();
  void suberu3();
  void maji();
  void yameta();
  void yameru();
  void makemoney();
  void kakin1();
  void kakin2();
  void kakin3();
  void kakin4();
  void koukan();
  void keihin_koukan();
  // Writes the balance; false (the player told) when it was not kept.
  bool save();

  // Whether this scene's play is paid (the first `kesi` that took the
  // coins), and the game time of that payment: the machine holds still
  // until then (machine_clock.h).
  bool paid() const { return paid_; }
  double paid_at() const { return paid_at_; }

 private:
  void play(const engine::sound_clip& clip);
  void grant(int coins);
  void localise();

  bool paid_ = false;
  double paid_at_ = 0.0;
};

}  // namespace pelmo
