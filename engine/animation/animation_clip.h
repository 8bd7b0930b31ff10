// Animation clips as scene data: what an animator plays when a trigger
// fires. A clip is a set of tracks, each moving one property of the
// animator's object or of a descendant (by relative path) through keyframes,
// plus events that call an operation of a behaviour at a given time.
//
// In a scene file (see docs/scene-format.md, "Animation"):
//   { "name": "ike", "trigger": "ike", "duration": 1.5, "loop": false,
//     "tracks": [ { "path": "lock", "property": "position",
//                   "keys": [[0, 0, 0, 0], [1.5, 0, 2, 0]] } ],
//     "events": [ { "time": 1.5, "path": "", "call": "anime.go1" } ] }
//
// Values between keys are interpolated linearly; the active flag steps (it
// takes the value of the last key at or before the time). Before the first
// key a track holds the first key's value, after the last the last one's.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/fields.h"

namespace engine {

enum class animated_property { position, rotation, scale, active, colour };

// "position", "rotation" (Euler degrees), "scale", "active", "colour".
std::string_view property_name(animated_property p);
// Numbers in one key's value: 3, 3, 3, 1, 4.
int property_arity(animated_property p);

struct animation_key {
  float time = 0.0f;
  glm::vec4 value{0.0f};  // the first property_arity components are used
};

struct animation_track {
  std::string path;  // relative to the animator's object; empty: the object itself
  animated_property property = animated_property::position;
  std::vector<animation_key> keys;  // at least one, in time order
};

struct animation_event {
  float time = 0.0f;
  std::string path;  // the object whose behaviour is called; empty: the animator's
  std::string class_name;
  std::string operation;
};

struct animation_clip {
  std::string name;
  std::string trigger;  // defaults to the name
  float duration = 0.0f;  // defaults to the last key or event time
  bool loop = false;
  std::vector<animation_track> tracks;
  std::vector<animation_event> events;
};

// Reads a clip from its scene form; throws field_error naming the part that
// is wrong ("tracks[0]: keys[1]: position takes 3 values, got 2").
animation_clip clip_from_json(const nlohmann::json& j);
nlohmann::json clip_to_json(const animation_clip& c);

// The track's value at time t.
glm::vec4 sample(const animation_track& track, float t);

// Lets an animation_clip be a declared field (found by argument-dependent
// lookup from make_field_access); its text form is its JSON.
std::unique_ptr<field_access> make_field_access(animation_clip& clip);

}  // namespace engine
