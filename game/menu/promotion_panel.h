// `senden`: the promotion panel.
// The promotion panel for another app of the maker. On every menu load it
// downloads a picture and a short comma-separated text from the maker's web
// server; the picture replaces the one the scene shows, and a tap on it
// opens the text's first field (the store page) with the system's handler
// for web addresses. The panel shows only for a Japanese system language,
// and once closed it stays closed for the rest of the run.
//
// The downloads complete on the main thread; one whose menu is gone is
// dropped with its object. A failed download is logged and leaves the
// scene's picture, or an empty address that opens nothing. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/task.h"
#include "engine/ui/image.h"

namespace pelmo {

class senden : public engine::behaviour {
  PELMO_COMPONENT(senden)
 public:
  std::string url;  // the promotion text on the maker's server
  std::string uri;  // the promotion picture on the maker's server
  std::vector<std::string> hairetu = std::vector<std::string>(2);
  // Set once the player has closed the panel; never stored.
  static inline bool saisyo = false;
  engine::ref<engine::ui::image> gazou;
  engine::object_ref koukoku;

  static void describe_statics(engine::fields& f) { f("saisyo", saisyo); }
  void describe(engine::fields& f) override;
  void awake() override;
  void start() override;

  void OpenUrl();
  void koukoku_close();

 private:
  engine::task picture_task();
  engine::task text_task();
};

}  // namespace pelmo
