// The prize feeders above a machine: when a feeder's timer runs out it
// picks a prize number at random from its list for this stage and drops a
// copy of that prize's template at its own position, with a random
// rotation, named by the prize number (the name the catch tray counts).
//
//   test   the regular feeder: every `s2` game seconds (the prize-interval
//          setting); when its scene starts it also sets the global time
//          scale to `s1` (the game-speed setting)
//   test1  the special feeder: every 35 to 44 game seconds, special prizes
//
// Both load all 66 prize templates when the scene starts, so a drop never
// reads a file, and drop at most one prize per physics step. Their timers
// count only while the machine runs (machine_clock.h): from the paid start
// of the play, so the regular feeder's first drop is at the first physics
// step after the payment and the special feeder's 35 to 44 game seconds
// after it.
#pragma once

#include <array>
#include <span>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/stage/machine_clock.h"
#include "engine/core/template_library.h"

namespace pelmo {

class prize_feeder : public engine::behaviour {
 public:
  float timeleft = 0.0f;
  int kakudo1 = 0, kakudo2 = 0, kakudo3 = 0;
  std::array<int, 50> suji{};
  int now = 0;
  int str = 0;
  std::array<engine::template_ref, 100> obj;
  engine::object_ref a;

  void describe(engine::fields& f) override;
  void fixed_update() override;

 protected:
  // Sets `str` and loads the templates; false for a scene without a stage
  // number, which drops nothing.
  bool begin_scene();
  // The candidate list for stage `str` (may be empty).
  virtual std::span<const int> candidates() const = 0;
  // The next interval in game seconds.
  virtual float next_interval() = 0;
  int random_between(int lo, int hi);

 private:
  bool running_ = false;
  machine_clock clock_;
};

class test : public prize_feeder {
  PELMO_COMPONENT(test)
 public:
  void start() override;

 protected:
  std::span<const int> candidates() const override;
  float next_interval() override;
};

class test1 : public prize_feeder {
  PELMO_COMPONENT(test1)
 public:
  void start() override;

 protected:
  std::span<const int> candidates() const override;
  float next_interval() override;
};

// The feeders' lists, by stage (1..9); an empty span for any other number.
std::span<const int> regular_feeder_list(int stage);
std::span<const int> special_feeder_list(int stage);

}  // namespace pelmo
