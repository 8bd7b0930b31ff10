// The review survey of the menu controller: offered once stage 2 is open
// until the player answers fun or no fun; fun also hands the player to the
// store's review flow. The answer is stored before the flow starts, so a
// failed or declined review never brings the survey back.
#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/data/save_data.h"
#include "game/data/store.h"
#include "game/menu/menu_screen.h"
#include "game/menu/panels.h"
#include "services/review/review_manager.h"

namespace pelmo {

namespace {
constexpr std::string_view survey_answered_text = "sainara";
}

bool ikerude::survey_offered() {
  const dosimo* holder = playerScript.get();
  const bool stage_two_open = holder && holder->lomi[1] >= 1;
  return stage_two_open && read_text(the_world(), key_survey_answered, "").empty();
}

void ikerude::nidoto() { write_text(the_world(), key_survey_answered, survey_answered_text); }

void ikerude::fun() {
  show(rate, false);
  nidoto();
  the_world().start_task(owner(), RequestReviewAndroid());
}

void ikerude::nofun() {
  show(rate, false);
  nidoto();
}

void ikerude::dontknow() { show(rate, false); }

engine::task ikerude::RequestReviewAndroid() {
  auto* store = the_world().service<services::review_manager>();
  if (!store) {
    engine::log_error("review: this build has no store review service");
    show(rate2, false);
    co_return;
  }
  const std::shared_ptr<const services::review_operation> request = store->request_review_flow();
  const auto requested = [request] { return request->is_done(); };
  co_await engine::wait_until(requested);
  if (request->error() != services::review_no_error) {
    show(rate2, false);
    co_return;
  }
  const std::shared_ptr<const services::review_operation> launch =
      store->launch_review_flow(request->info());
  const auto launched = [launch] { return launch->is_done(); };
  co_await engine::wait_until(launched);
  if (launch->error() != services::review_no_error) show(rate2, false);
}

}  // namespace pelmo
