/*
 * A small state machine over `step_`. Each accepted call returns true, and all but capture move
 * the step on; a call out of order goes through refuse, which leaves the step as it was, so the
 * frame can still go on and end.
 */
#include "engine/render/frame_sequence.h"

#include <string>

#include "engine/core/log.h"

namespace engine::render {

bool frame_sequence::refuse(std::string_view call, std::string_view why) {
  if (!complained_) {
    log_error("renderer: " + std::string(call) + " ignored: " + std::string(why));
    complained_ = true;
  }
  return false;
}

bool frame_sequence::begin() {
  if (step_ != step::idle) return refuse("begin_frame", "the previous frame has not ended");
  step_ = step::begun;
  // Only an accepted begin rearms the log; one refused inside a frame does not.
  complained_ = false;
  return true;
}

bool frame_sequence::scene() {
  if (step_ == step::idle) return refuse("draw_scene", "no frame has begun");
  if (step_ != step::begun) return refuse("draw_scene", "the 3D pass comes once, before the UI");
  step_ = step::scene_drawn;
  return true;
}

bool frame_sequence::ui() {
  if (step_ == step::idle) return refuse("draw_ui", "no frame has begun");
  // May repeat, and may follow begin directly; afterwards scene() is refused.
  step_ = step::ui_drawn;
  return true;
}

bool frame_sequence::capture() {
  if (step_ == step::idle) return refuse("capture", "no frame has begun");
  return true;
}

bool frame_sequence::end() {
  if (step_ == step::idle) return refuse("end_frame", "no frame has begun");
  step_ = step::idle;
  return true;
}

}  // namespace engine::render
