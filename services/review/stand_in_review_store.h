// The desktop's stand-in for the store's review service. There is no store
// on a desktop, so the stand-in plays its part honestly: a request is
// granted (or refused, when scripted so) at the next frame, and a launch
// either shows a small rating dialog of its own (windowed) or, headless and
// in tests, completes at the next frame as if the player had closed the
// store's dialog. Nothing is sent anywhere and nothing is stored.
//
// Scripting: set_next_outcome decides how the next review flow ends (the
// next request, and the launch made with what it granted); after that flow
// the outcome is ok again. The automation's `review ok|fail-request|
// fail-launch` sets it (review_commands.h).
//
// Every step is logged at information level ("review: ..."), so scripts can
// follow the flow with the automation's `log`.
//
// Made once per world, before scenes are loaded: it adds itself to the
// world's systems and as its review_manager service, and must outlive every
// frame of the world. Operations complete at the poll_async step of a frame
// after the one that made them. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "services/review/review_manager.h"

namespace services {

class rating_dialog;

enum class review_outcome { ok, fail_request, fail_launch };

// "ok", "fail-request", "fail-launch"; nothing for any other text.
std::optional<review_outcome> review_outcome_from_text(std::string_view text);

class stand_in_review_store : public review_manager, public engine::world_system {
 public:
  enum class presentation {
    scripted,  // headless and tests: a launch completes at the next frame
    dialog,    // windowed: a launch shows the rating dialog until it is closed
  };

  stand_in_review_store(engine::world& w, presentation p);
  ~stand_in_review_store() override;
  stand_in_review_store(const stand_in_review_store&) = delete;
  stand_in_review_store& operator=(const stand_in_review_store&) = delete;

  void set_next_outcome(review_outcome o) { next_ = o; }
  review_outcome next_outcome() const { return next_; }

  std::shared_ptr<const review_operation> request_review_flow() override;
  std::shared_ptr<const review_operation> launch_review_flow(const review_info& info) override;

  // Flows asked for and launched since the store was made.
  int requests() const { return requests_; }
  int launches() const { return launches_; }

  void poll_async(engine::world& w) override;

 private:
  struct pending {
    std::shared_ptr<review_operation> op;
    std::uint64_t made_in_frame;
    int error;
    review_info info;
  };
  std::shared_ptr<review_operation> later(int error, review_info info = {});

  engine::world& world_;
  presentation presentation_;
  review_outcome next_ = review_outcome::ok;
  std::uint64_t last_ticket_ = 0;
  // Tickets granted and not yet launched, with how their launch ends.
  std::unordered_map<std::uint64_t, review_outcome> granted_;
  std::vector<pending> pending_;
  std::unique_ptr<rating_dialog> dialog_;
  std::shared_ptr<review_operation> shown_launch_;
  int requests_ = 0;
  int launches_ = 0;
};

}  // namespace services
