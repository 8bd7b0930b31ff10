// `col`: the collection browser.
// The collection browser on the menu's collection panel: the 66 prizes six
// to a page on 11 pages, each with its picture, the number held and, for a
// prize never caught, a question-mark cover. Paging slides a strip of three
// page panels (main, next, previous) and jumps back to rest with the main
// panel redrawn, so it looks like one slide. A sell button sells one held
// piece of its slot's prize for the prize's price; the balance and the
// prize counts are stored after every press.
//
// It reads and changes the prize counts of the menu's data holder and the
// coin balance. The current page is the holder's `matumoto`; the browser
// starts on page 1 at every menu visit. Slides complete later on the main
// thread; there is no guard against overlapping slides: each one's end puts
// the strip back and draws the page current at that moment. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_label.h"
#include "game/data/menu_data_holder.h"
#include "game/data/prize_catalogue.h"
#include "game/data/save_data.h"
#include "game/stage/sprite_atlas.h"

namespace pelmo {

class col : public engine::behaviour {
  PELMO_COMPONENT(col)
 public:
  static constexpr int pages = 11;
  static constexpr int slots_per_page = 6;

  // Slot arrays hold entries 1..6; entry 0 stays empty.
  using labels = std::vector<engine::ref<engine::ui::text_label>>;
  using images = std::vector<engine::ref<engine::ui::image>>;
  using sprites = std::vector<engine::ui::sprite>;
  using covers = std::vector<engine::object_ref>;

  engine::ref<engine::ui::rect_transform> ugoku;  // the strip of three page panels
  engine::ref<dosimo> playerScript;
  engine::ref<engine::sound_source> bota;
  engine::sound_clip bot;
  float suuji = -717.0f;  // strip x at the end of a forward slide
  float jikan = 0.5f;     // seconds
  // The strip's rest position in its parent, recorded at start-up.
  glm::vec3 pos{0.0f};
  std::array<int, prize_count_entries> nomi{};  // counts shown, never -1
  engine::ref<engine::ui::text_label> page, tugipage, maepage;
  labels ko = labels(slots_per_page + 1), kotugi = labels(slots_per_page + 1),
         komae = labels(slots_per_page + 1);
  images image = images(slots_per_page + 1);
  sprites sprite = sprites(slots_per_page + 1);
  images image_t = images(slots_per_page + 1);
  sprites sprite_t = sprites(slots_per_page + 1);
  images image_m = images(slots_per_page + 1);
  sprites sprite_m = sprites(slots_per_page + 1);
  covers hatena = covers(slots_per_page + 1), hatena_t = covers(slots_per_page + 1),
         hatena_m = covers(slots_per_page + 1);
  sprite_atlas Atlas;
  price_table price{};

  void describe(engine::fields& f) override;
  void start() override;

  void next();
  void mae();
  // Sell one piece of the prize in slot 1..6 of the current page.
  void kae();
  void kae2();
  void kae3();
  void kae4();
  void kae5();
  void kae6();
  // A bare slide to (suuji, 0, 0), with no page change and no handler.
  void idou1();
  // Refreshes `nomi` from the prize counts.
  void kana();
  // Redraws the main panel's pictures and counts for the current page.
  void kana2();

 private:
  struct panel;
  panel main_panel();
  panel next_panel();
  panel previous_panel();
  void draw(const panel& p, int page_number, bool covers_too);
  void slide(float x);
  void slide_ended();
  void sell(int slot);
  void play_button_sound();
  int current_page() const;
};

}  // namespace pelmo
