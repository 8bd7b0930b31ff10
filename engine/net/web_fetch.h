// A web request that a task waits for:
//
//   engine::web_fetch picture(world, url, engine::web_fetch::kind::bytes);
//   co_await picture.done();
//   if (picture.result().ok) ...
//
// The request goes through the world's web_client service; a world without
// one completes at once with an error. The completion only fills the fetch's
// own shared result, never anything of a scene: when the task's owner is
// freed first, the task is dropped and the result, arriving later, is thrown
// away with it. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/task.h"
#include "engine/core/world.h"
#include "engine/net/web_client.h"

namespace engine {

class web_fetch {
 public:
  enum class kind { text, bytes };

  web_fetch(world& w, std::string url, kind k) : state_(std::make_shared<std::optional<web_result>>()) {
    web_client* client = w.service<web_client>();
    if (!client) {
      web_result r;
      r.error = "this run has no web client";
      *state_ = std::move(r);
      return;
    }
    auto done = [state = state_](const web_result& r) { *state = r; };
    if (k == kind::text) client->get_text(std::move(url), std::move(done));
    else client->get_bytes(std::move(url), std::move(done));
  }

  // co_await it: resumes at the tasks step of the frame the result came in.
  wait_awaiter done() const {
    const auto arrived = [state = state_] { return state->has_value(); };
    return wait_until(arrived);
  }
  bool finished() const { return state_->has_value(); }
  // Only once finished.
  const web_result& result() const { return **state_; }

 private:
  std::shared_ptr<std::optional<web_result>> state_;
};

}  // namespace engine
