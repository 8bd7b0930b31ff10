/*
 * Plays the store's review flow with outcomes that can be scripted. A request issues a ticket and
 * files the flow's outcome under it; a launch spends that ticket, then fails, succeeds or opens
 * the rating dialog. Neither call completes its operation: poll_async does so for queued ones in a
 * later frame, and for a shown launch once its dialog is no longer open.
 */
#include "services/review/stand_in_review_store.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "services/review/rating_dialog.h"

namespace services {

std::optional<review_outcome> review_outcome_from_text(std::string_view text) {
  if (text == "ok") return review_outcome::ok;
  if (text == "fail-request") return review_outcome::fail_request;
  if (text == "fail-launch") return review_outcome::fail_launch;
  return std::nullopt;
}

stand_in_review_store::stand_in_review_store(engine::world& w, presentation p)
    : world_(w), presentation_(p) {
  w.add_system(*this);
  w.set_service<review_manager>(this);
}

stand_in_review_store::~stand_in_review_store() {
  world_.remove_system(*this);
  // Another manager may have been registered since, and it is left in place.
  if (world_.service<review_manager>() == this) world_.set_service<review_manager>(nullptr);
}

std::shared_ptr<review_operation> stand_in_review_store::later(int error, review_info info) {
  auto op = std::make_shared<review_operation>();
  // Caller and queue share the operation, so a caller may drop its pointer before completion.
  pending_.push_back({op, world_.time().frame, error, info});
  return op;
}

std::shared_ptr<const review_operation> stand_in_review_store::request_review_flow() {
  ++requests_;
  // A scripted outcome serves one request; the next is back to ok.
  const review_outcome flow = std::exchange(next_, review_outcome::ok);
  if (flow == review_outcome::fail_request) {
    engine::log_info("review: request refused (scripted)");
    return later(review_request_failed);
  }
  const review_info granted{++last_ticket_};
  // With fail_launch the request itself still succeeds, and the failure waits under the ticket for
  // its launch.
  granted_[granted.ticket] = flow;
  engine::log_info("review: request granted");
  return later(review_no_error, granted);
}

std::shared_ptr<const review_operation> stand_in_review_store::launch_review_flow(const review_info& info) {
  ++launches_;
  const auto it = granted_.find(info.ticket);
  if (it == granted_.end()) {
    // Each grant shows the dialog once, as a store's would.
    engine::log_error("review: launch without a granted request");
    return later(review_launch_failed);
  }
  const review_outcome flow = it->second;
  // Spent before the outcome is acted on, so a launch that fails needs a new request as well.
  granted_.erase(it);
  if (flow == review_outcome::fail_launch) {
    engine::log_info("review: launch failed (scripted)");
    return later(review_launch_failed);
  }
  // A launch made while a dialog is still up succeeds without opening a second one, which would
  // replace the first and its operation.
  if (presentation_ == presentation::scripted || shown_launch_) {
    engine::log_info("review: the review dialog ran");
    return later(review_no_error);
  }
  engine::log_info("review: the review dialog is shown");
  auto op = std::make_shared<review_operation>();
  shown_launch_ = op;
  dialog_ = std::make_unique<rating_dialog>(world_, world_.platform().is_japanese());
  return op;
}

void stand_in_review_store::poll_async(engine::world& w) {
  // The player's answer (or the dialog's objects gone some other way) ends
  // the launch that showed it.
  if (dialog_ && !dialog_->open()) {
    dialog_.reset();
    if (shown_launch_) shown_launch_->complete(review_no_error);
    shown_launch_.reset();
  }
  const std::uint64_t now = w.time().frame;
  std::vector<pending> due;
  std::erase_if(pending_, [&](pending& p) {
    // An operation made in frame 10 stays queued if this poll runs later in frame 10, and
    // completes at the first poll from frame 11 on.
    if (p.made_in_frame >= now) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (pending& p : due) p.op->complete(p.error, p.info);
}

}  // namespace services
