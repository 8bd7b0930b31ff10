// Puts a web_client's completions into the frame: its poll() runs at the
// poll_async step of every frame, so a task waiting for a request resumes
// in the same frame its result is delivered. Joins the world's systems when
// made and leaves them when destroyed; the client must outlive it. Main
// thread only.
#pragma once

#include "engine/core/world.h"
#include "engine/net/web_client.h"

namespace engine {

class web_poll_system final : public world_system {
 public:
  web_poll_system(world& w, web_client& client) : world_(w), client_(client) { world_.add_system(*this); }
  ~web_poll_system() override { world_.remove_system(*this); }
  web_poll_system(const web_poll_system&) = delete;
  web_poll_system& operator=(const web_poll_system&) = delete;

  void poll_async(world&) override { client_.poll(); }

 private:
  world& world_;
  web_client& client_;
};

}  // namespace engine
