// `catch_cards`: what a catch looks like on the stage screen.
// Every counted catch (the catch tray calls `caught`) shows a card that
// rises over the tray with the prize's picture and name and how many the
// player now owns ("New!" the first time); a bag shows the pictures of
// its pieces and how many it held. Cards follow one another up the screen
// in a column, each kept clear of the next newer one so that every card
// reads, at most `cards.size()` at once; catches that come faster wait in a short
// queue (`queue_limit`), and any beyond it are added to the last card
// waiting ("+2"), so a burst never piles up for ever. Each catch also
// flashes the tray (the animator trigger "flash" on `flash`), ticks the
// count of this play's catches on the Prizes button (`badge`) and, when
// the prize panel shows the prize caught, its owned count.
//
// The lock's catch that opens a stage (`unlocked`) shows the banner with
// the opened stage's picture and name, in the player's language.
//
// Cards and the banner run on real time (frame time), so that they read
// the same at any game speed. Texts come from the stage controller `screen`
// (prize names, the "Owned" text, the language) and the counts from the
// stage's data holder `holder`. Main thread only.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/ui/text_label.h"
#include "game/data/stage_data_holder.h"
#include "game/stage/stage_screen.h"

namespace pelmo {

class catch_cards : public engine::behaviour {
  PELMO_COMPONENT(catch_cards)
 public:
  std::vector<engine::object_ref> cards;  // each with picture1..3, name, count, fresh
  engine::object_ref banner;              // with picture, title, text
  engine::object_ref badge;               // with count
  engine::object_ref flash;
  engine::ref<gui> screen;
  engine::ref<ransu> holder;
  float rise = 360.0f;       // reference pixels a card climbs
  float lifetime = 1.8f;     // real seconds a card shows
  float banner_time = 3.5f;  // real seconds the banner shows
  int queue_limit = 4;

  void describe(engine::fields& f) override;
  void start() override;
  void update() override;

  // A catch counted: the item numbers counted (several for a bag; items
  // that are no prize, a lock's unlock token, are left off), and whether
  // any of them was caught for the first time.
  void caught(const std::vector<int>& items, bool first_time);
  // The lock's catch opened stage `opened` (the stage after this one; 10
  // when the last stage's lock opens none).
  void unlocked(int opened);

  int caught_this_play() const { return caught_; }
  std::size_t waiting() const { return queue_.size(); }

 private:
  struct content {
    std::vector<int> items;
    bool first_time = false;
    int extra = 0;  // later catches folded into this card
  };
  struct shown {
    engine::object_ref card;
    float age = 0.0f;
  };

  void show(const content& c, engine::object& card);
  std::string owned_text(int item) const;
  engine::object* free_card() const;
  void pop(const engine::object_ref& o, float age, float lasting);

  std::deque<content> queue_;
  std::vector<shown> shown_;
  std::vector<std::pair<engine::object*, glm::vec2>> bases_;  // where each card starts
  std::vector<std::pair<engine::component*, float>> opacities_;
  int caught_ = 0;
  float badge_age_ = 1.0f;
  float banner_age_ = -1.0f;
  float owned_age_ = 1.0f;
};

}  // namespace pelmo
