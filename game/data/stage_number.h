// The stage-number rule every stage component uses to learn which machine it
// belongs to: stage scenes are named "stage" followed by the number. Pure;
// any thread.
#pragma once

#include <optional>
#include <string_view>

namespace pelmo {

// Keeps only the decimal digits of the scene name and reads them as one
// decimal number: "stage7" -> 7, "stage07" -> 7. A name without digits (the
// menu "saisyo") or whose digits do not fit an int yields std::nullopt, so a
// caller can tell "not a stage" apart from any stage number.
std::optional<int> stage_number_from_scene_name(std::string_view scene_name);

}  // namespace pelmo
