// The stand-in store's review dialog, for windowed runs: a small panel over
// everything else that asks the player to rate the game with one to five
// stars (shown empty until one is tapped), or to pass with "Not now". It is the store's own screen, not the
// game's, so it keeps across scene loads until the player answers, and taps
// never reach the game below it.
//
// Lifetime: the dialog's objects live in the world from construction until
// the player answers (their objects are then destroyed at the end of that
// frame) or the dialog is destroyed. Main thread only.
#pragma once

#include "engine/core/object.h"

namespace engine {
class world;
}

namespace services {

class rating_dialog {
 public:
  // The root object's name; its buttons are "review_dialog/panel/star1" to
  // "star5" and "review_dialog/panel/not_now".
  static constexpr const char* root_name = "review_dialog";

  rating_dialog(engine::world& w, bool japanese);
  ~rating_dialog();
  rating_dialog(const rating_dialog&) = delete;
  rating_dialog& operator=(const rating_dialog&) = delete;

  // False once the player has answered or the objects are gone.
  bool open() const { return stars_ < 0 && static_cast<bool>(root_); }

 private:
  void answer(int stars);

  engine::world& world_;
  engine::object_ref root_;
  int stars_ = -1;  // the answer: 1 to 5, 0 for "Not now"; -1 before it
};

}  // namespace services
