/*
 * Finds the ad behaviours and the screen's widgets once in start, then works in two directions. A
 * click runs a handler that asks the matching ad behaviour to show its ad. On a timer, update
 * reads the static not-ready flags of REWARD and REWARD2 and hands them to show_state, which sets
 * covers and labels. The handles filled by start link the two, so start has to run before update
 * has anything to act on.
 */
#include "game/ads/ad_buttons.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"

namespace pelmo {

namespace {
constexpr std::string_view menu_scene = "saisyo";
}

void AD_GUI::describe(engine::fields& f) {
  f("ad", ad);
  f("button", button);
  f("button2", button2);
  f("button3", button3);
  f("button4", button4);
  f("button5", button5);
  f("jyunbi", jyunbi);
  f("jyunbi2", jyunbi2);
  f("reward_script", reward_script);
  f("reward_script2", reward_script2);
  f("inter_script", inter_script);
  f("timeleft", timeleft);
  f("a", a);
  f("b", b);
  f.op("Rewardshow", [this] { Rewardshow(); });
  f.op("Rewardshow2", [this] { Rewardshow2(); });
  f.op("Intershow", [this] { Intershow(); });
  f.op("Intershow2", [this] { Intershow2(); });
}

void AD_GUI::start() {
  engine::world& w = the_world();
  const bool japanese = w.platform().is_japanese();
  a = japanese ? "視聴" : "Watch";
  b = japanese ? "広告\nロード中" : "Ad\nLoading";

  engine::object* found = w.find_any("AD");
  ad = found ? found->handle() : engine::object_ref();
  if (!found) engine::log_error("AD_GUI on \"" + owner().path() + "\": no advertising object \"AD\"");
  reward_script = found ? found->get_ref<REWARD>() : engine::ref<REWARD>();
  reward_script2 = found ? found->get_ref<REWARD2>() : engine::ref<REWARD2>();
  inter_script = found ? found->get_ref<INTER>() : engine::ref<INTER>();

  button = bind("reward_button", &AD_GUI::Rewardshow);
  button2 = bind("inter_button", &AD_GUI::Intershow);
  // A cover that is not found leaves its handle as it was, without a log line; show_state passes
  // over an empty one.
  if (engine::object* o = w.find_any("lock1")) jyunbi = o->handle();
  if (w.active_scene() != menu_scene) return;
  button3 = bind("reward_button2", &AD_GUI::Rewardshow2);
  button4 = bind("inter_button2", &AD_GUI::Intershow);
  if (engine::object* o = w.find_any("lock2")) jyunbi2 = o->handle();
}

engine::object_ref AD_GUI::bind(std::string_view name, void (AD_GUI::*handler)()) {
  engine::object* o = the_world().find_any(name);
  auto* widget = o ? o->get<engine::ui::button>() : nullptr;
  if (!widget) {
    engine::log_error("AD_GUI on \"" + owner().path() + "\": no button \"" + std::string(name) + "\"");
    // An object without a button component is still returned, so show_state can go on setting its
    // label.
    return o ? o->handle() : engine::object_ref();
  }
  // The button lives in this screen's scene, as does this behaviour, so the
  // handler never outlives it.
  widget->add_click_handler([this, handler] { (this->*handler)(); });
  return o->handle();
}

void AD_GUI::update() {
  // The timer starts at 0, so the first update refreshes at once. It is reset, not topped up, so
  // any overshoot is dropped: with frames of 0.1 s, 0.25 falls to 0.15, 0.05 and -0.05, which
  // gives a refresh every 0.3 s.
  timeleft -= the_world().time().delta;
  if (timeleft > 0.0f) return;
  timeleft = refresh_seconds;
  // The flag is a static of the class, so the display works even when reward_script is empty.
  show_state(REWARD::rewardnow, jyunbi, button);
  if (the_world().active_scene() != menu_scene) return;
  show_state(REWARD2::rewardnow2, jyunbi2, button3);
}

void AD_GUI::show_state(bool not_ready, const engine::object_ref& cover, const engine::object_ref& on) {
  if (engine::object* c = cover.get()) c->set_active(not_ready);
  engine::object* o = on.get();
  // The label is looked for on the button's first child only, so the order of children in the
  // scene matters. A missing cover above does not stop the label from being set.
  if (!o || o->children().empty()) return;
  if (auto* label = o->children().front()->get<engine::ui::text_label>())
    label->set_text(not_ready ? b : a);
}

void AD_GUI::Rewardshow() {
  if (REWARD* r = reward_script.get()) r->ShowAd();
}

void AD_GUI::Rewardshow2() {
  if (REWARD2* r = reward_script2.get()) r->ShowAd();
}

void AD_GUI::Intershow() {
  if (INTER* i = inter_script.get()) i->ShowAd();
}

void AD_GUI::Intershow2() { Intershow(); }

}  // namespace pelmo
