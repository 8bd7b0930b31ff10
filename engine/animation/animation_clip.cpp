/*
 * Turns JSON into animation clips and back, and works out a track's value at a given time. Loading
 * goes from clip_from_json down through tracks and events to single keys; a fault at any depth
 * throws field_error, and the levels above add where it lies. Loading also establishes the time
 * order of keys that sampling depends on. The field_access adapter at the end puts the same two
 * conversions behind text and JSON field editing.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/scene_loader.h"

namespace engine {
namespace {

using nlohmann::json;

// property_from searches this list, so a property left out of it cannot be loaded even if
// property_name knows it.
constexpr animated_property all_properties[] = {
    animated_property::position, animated_property::rotation, animated_property::scale,
    animated_property::active, animated_property::colour};

// Refusing unlisted keys makes a misspelt optional key an error instead of a silently used
// default. Note keys are let through.
void check_keys(const json& j, std::initializer_list<std::string_view> known) {
  if (!j.is_object()) throw field_error("expected a JSON object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (is_note_key(it.key())) continue;
    if (std::find(known.begin(), known.end(), it.key()) == known.end())
      throw field_error("unknown key \"" + it.key() + "\"");
  }
}

// A required text must be present but may still be empty; a caller that needs content checks for
// that itself.
std::string text_of(const json& j, const char* key, bool required) {
  if (!j.contains(key)) {
    if (required) throw field_error(std::string("no \"") + key + "\"");
    return {};
  }
  if (!j[key].is_string()) throw field_error(std::string("\"") + key + "\" must be a text");
  return j[key].get<std::string>();
}

float time_of(const json& j, const std::string& what) {
  if (!j.is_number()) throw field_error(what + " must be a number");
  const float t = j.get<float>();
  // Written as a negation so that NaN fails too; NaN would defeat the ordering checks on key
  // times.
  if (!(t >= 0.0f)) throw field_error(what + " must not be negative");
  return t;
}

// Runs `read` on each element, prefixing any error with "NAME[i]: ".
template <class T, class Read>
std::vector<T> read_list(const json& j, const char* name, Read read) {
  if (!j.contains(name)) return {};
  if (!j[name].is_array()) throw field_error(std::string("\"") + name + "\" must be a list");
  std::vector<T> out;
  for (std::size_t i = 0; i < j[name].size(); ++i) {
    try {
      out.push_back(read(j[name][i]));
    } catch (const field_error& e) {
      // Prefixes build up as the error passes outwards, giving for example: clip "open":
      // tracks[1]: keys[2]: the key time must not be negative.
      throw field_error(std::string(name) + "[" + std::to_string(i) + "]: " + e.what());
    }
  }
  return out;
}

animated_property property_from(const std::string& name) {
  for (const auto p : all_properties)
    if (property_name(p) == name) return p;
  throw field_error("unknown property \"" + name +
                    "\" (position, rotation, scale, active or colour)");
}

animation_key key_from(const json& j, animated_property p) {
  if (!j.is_array() || j.empty()) throw field_error("a key is [time, value...]");
  animation_key k;
  k.time = time_of(j[0], "the key time");
  const int arity = property_arity(p);
  const int given = static_cast<int>(j.size()) - 1;
  if (given != arity)
    throw field_error(std::string(property_name(p)) + " takes " + std::to_string(arity) +
                      (arity == 1 ? " value" : " values") + ", got " + std::to_string(given));
  for (int i = 0; i < arity; ++i) {
    const json& v = j[static_cast<std::size_t>(i) + 1];
    // Only the active property accepts true and false, stored as 1 and 0. It accepts a plain
    // number as well.
    if (p == animated_property::active && v.is_boolean()) k.value[i] = v.get<bool>() ? 1.0f : 0.0f;
    else if (v.is_number()) k.value[i] = v.get<float>();
    else throw field_error("key values must be numbers");
  }
  return k;
}

animation_track track_from(const json& j) {
  check_keys(j, {"path", "property", "keys"});
  animation_track t;
  t.path = text_of(j, "path", false);
  t.property = property_from(text_of(j, "property", true));
  // The property has to be read before the keys, since it decides how many values each key must
  // carry.
  t.keys = read_list<animation_key>(j, "keys", [&](const json& k) { return key_from(k, t.property); });
  if (t.keys.empty()) throw field_error("a track needs at least one key");
  // Equal times are allowed and make an instant jump: with keys at 0, 1, 1 and 2, sampling at
  // exactly 1 gives the second of the pair.
  for (std::size_t i = 1; i < t.keys.size(); ++i)
    if (t.keys[i].time < t.keys[i - 1].time)
      throw field_error("keys[" + std::to_string(i) + "]: keys must be in time order");
  return t;
}

animation_event event_from(const json& j) {
  check_keys(j, {"time", "path", "call"});
  animation_event e;
  if (!j.contains("time")) throw field_error("no \"time\"");
  e.time = time_of(j["time"], "\"time\"");
  e.path = text_of(j, "path", false);
  const std::string call = text_of(j, "call", true);
  // The split is at the first dot, so "door.open.fast" gives class "door" and operation
  // "open.fast".
  const std::size_t dot = call.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == call.size())
    throw field_error("\"call\" must be CLASS.OPERATION, got \"" + call + "\"");
  e.class_name = call.substr(0, dot);
  e.operation = call.substr(dot + 1);
  return e;
}

// Relies on track_from having refused empty tracks, as back() needs a key, and on time order,
// which makes the last key the latest.
float last_time(const animation_clip& c) {
  float t = 0.0f;
  for (const auto& track : c.tracks) t = std::max(t, track.keys.back().time);
  for (const auto& e : c.events) t = std::max(t, e.time);
  return t;
}

}  // namespace

std::string_view property_name(animated_property p) {
  switch (p) {
    case animated_property::position: return "position";
    case animated_property::rotation: return "rotation";
    case animated_property::scale: return "scale";
    case animated_property::active: return "active";
    case animated_property::colour: return "colour";
  }
  return "?";
}

int property_arity(animated_property p) {
  switch (p) {
    case animated_property::active: return 1;
    case animated_property::colour: return 4;
    // Position, rotation and scale. A new property also lands here and takes three values unless
    // it gets its own case.
    default: return 3;
  }
}

animation_clip clip_from_json(const json& j) {
  animation_clip c;
  check_keys(j, {"name", "trigger", "duration", "loop", "tracks", "events"});
  c.name = text_of(j, "name", true);
  if (c.name.empty()) throw field_error("\"name\" must not be empty");
  // An absent trigger falls back to the name, while one given as empty text stays empty.
  c.trigger = j.contains("trigger") ? text_of(j, "trigger", true) : c.name;
  const std::string where = "clip \"" + c.name + "\": ";
  try {
    if (j.contains("loop")) {
      if (!j["loop"].is_boolean()) throw field_error("\"loop\" must be true or false");
      c.loop = j["loop"].get<bool>();
    }
    c.tracks = read_list<animation_track>(j, "tracks", track_from);
    c.events = read_list<animation_event>(j, "events", event_from);
    // Comes after the tracks and events because the fallback is the latest time among them, or 0
    // when there are none. A given duration is not compared with those times.
    c.duration = j.contains("duration") ? time_of(j["duration"], "\"duration\"") : last_time(c);
  } catch (const field_error& e) {
    throw field_error(where + e.what());
  }
  return c;
}

// Defaults are written out in full, so a trigger or duration that was absent on loading appears
// here. Note keys are not kept, and active values come out as numbers.
json clip_to_json(const animation_clip& c) {
  json tracks = json::array();
  for (const auto& t : c.tracks) {
    json keys = json::array();
    for (const auto& k : t.keys) {
      json key = json::array({k.time});
      for (int i = 0; i < property_arity(t.property); ++i) key.push_back(k.value[i]);
      keys.push_back(std::move(key));
    }
    tracks.push_back({{"path", t.path}, {"property", property_name(t.property)}, {"keys", keys}});
  }
  json events = json::array();
  for (const auto& e : c.events)
    events.push_back({{"time", e.time}, {"path", e.path}, {"call", e.class_name + "." + e.operation}});
  return {{"name", c.name},     {"trigger", c.trigger}, {"duration", c.duration},
          {"loop", c.loop},     {"tracks", tracks},     {"events", events}};
}

// Holds the first value before the first key and the last value from the last key on. Between keys
// it blends linearly: from 0 at time 0 to 10 at time 2, time 0.5 gives f = 0.25 and a value of
// 2.5. Each component blends on its own, so a rotation from 350 to 10 passes through 180.
glm::vec4 sample(const animation_track& track, float t) {
  const auto& keys = track.keys;
  if (keys.empty()) return glm::vec4(0.0f);
  // The first key later than t; the one before it is at or before t.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float time, const animation_key& k) { return time < k.time; });
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  const animation_key& a = *(next - 1);
  // Active steps rather than blends, keeping the earlier key's value until the next key's time.
  if (track.property == animated_property::active) return a.value;
  const animation_key& b = *next;
  // The divisor cannot be zero: b is later than t and a is not, even where keys share a time.
  const float f = (t - a.time) / (b.time - a.time);
  return a.value + (b.value - a.value) * f;
}

namespace {

class clip_access final : public field_access {
 public:
  explicit clip_access(animation_clip& c) : c_(c) {}
  std::string get_text() const override { return clip_to_json(c_).dump(); }
  void set_text(std::string_view text, const ref_resolver&) override {
    const json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Parsing without exceptions marks bad text as discarded; it is rethrown as field_error so
    // that it is reported like any other fault in a clip.
    if (j.is_discarded()) throw field_error("a clip is written as JSON");
    // The new clip is built completely before the assignment, so a fault in the JSON leaves the
    // old clip untouched.
    c_ = clip_from_json(j);
  }
  void set_json(const json& j, const ref_resolver&) override { c_ = clip_from_json(j); }

 private:
  // Edits go straight into the caller's clip, which must outlive this object.
  animation_clip& c_;
};

}  // namespace

std::unique_ptr<field_access> make_field_access(animation_clip& clip) {
  return std::make_unique<clip_access>(clip);
}

}  // namespace engine
