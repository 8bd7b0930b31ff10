// `AD`: the ads bootstrap.
// The ads bootstrap on the advertising object "AD": when the object is
// created it starts the advertising network once for the whole run, asks
// for every ad event on the main thread, sets the ads' sound to a fifth of
// full volume and keeps the object alive across scene loads. A copy made by
// a later scene destroys its whole object at creation, so the network
// starts once however many scenes hold an "AD".
//
// The start-up state `_isInitialized` is unset (not started, or failed),
// false (under way) or true (done); a failed start-up is not tried again in
// that run. Main thread only; the network's handlers run there too.
#pragma once

#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace pelmo {

// An optional flag as a field: "unset", "false" or "true".
struct optional_flag {
  std::optional<bool> value;
  std::string to_field_text() const { return value ? (*value ? "true" : "false") : "unset"; }
  void from_field_text(std::string_view t);
};

class AD : public engine::behaviour {
  PELMO_COMPONENT(AD)
 public:
  static inline optional_flag _isInitialized;
  static inline engine::ref<AD> Instance;

  static void describe_statics(engine::fields& f) { f("_isInitialized", _isInitialized); }
  void describe(engine::fields& f) override;
  void awake() override;

  // Starts the network unless a start is under way or done.
  void InitializeGoogleMobileAds();
  // The network's diagnostic overlay; for binding in a scene.
  void OpenAdInspector();
};

}  // namespace pelmo
