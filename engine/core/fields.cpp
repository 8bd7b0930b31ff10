/*
 * Turns the text and JSON forms of field values into numbers, lists and references, and numbers
 * back into text. Text numbers go through parse_double or parse_integer, which take the whole
 * trimmed piece or throw field_error, so a list is complete before its accessor touches the field.
 * An object reference given as JSON is reduced to a path string and then follows the same route as
 * text.
 */
#include "engine/core/fields.h"

#include <cmath>
#include <system_error>

namespace engine {

namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

template <class T>
std::string shortest(T v) {
  if (v == 0) return "0";  // also folds -0
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
}  // namespace

std::string format_number(double v) { return shortest(v); }
std::string format_number(float v) { return shortest(v); }
std::string format_number(long long v) { return std::to_string(v); }

double parse_double(std::string_view text) {
  std::string_view t = trim(text);
  // std::from_chars takes a minus sign but no plus, so a leading plus is dropped by hand.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars stops at the first character it cannot use, so the end pointer is what turns away
  // "1.5x"; isfinite turns away "inf" and "nan", which from_chars reads.
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
    throw field_error("not a number: \"" + std::string(text) + "\"");
  return v;
}

long long parse_integer(std::string_view text) {
  std::string_view t = trim(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  long long v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
    throw field_error("not a whole number: \"" + std::string(text) + "\"");
  return v;
}

std::vector<float> parse_number_list(std::string_view text) {
  std::vector<float> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // For the last piece comma is npos, and substr cuts the huge count to what is left; an empty
    // piece, as in "1,,2", throws.
    parts.push_back(static_cast<float>(parse_double(text.substr(start, comma - start))));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

std::vector<float> json_number_list(const nlohmann::json& j, const std::string& expected) {
  if (!j.is_array()) throw field_error(expected);
  std::vector<float> parts;
  for (const auto& e : j) {
    if (!e.is_number()) throw field_error(expected);
    parts.push_back(e.get<float>());
  }
  return parts;
}

std::string format_number_list(const float* values, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += ',';
    out += format_number(values[i]);
  }
  return out;
}

std::string escape_line(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Doubled so that a backslash followed by n in the text stays distinct from an escaped line
    // break.
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::string ref_missing_message(std::string_view path) {
  return "no object \"" + std::string(path) + "\"";
}

std::string ref_wrong_type_message(std::string_view path, std::string_view type) {
  return "object \"" + std::string(path) + "\" has no " + std::string(type);
}

void object_ref_access::set_text(std::string_view t, const ref_resolver& r) {
  if (t == "<none>" || t.empty()) {
    v_ = object_ref();
    return;
  }
  object* o = r.resolve(t);
  // Thrown before v_ is assigned, so a bad path leaves the old reference in place.
  if (!o) throw field_error(ref_missing_message(t));
  v_ = o->handle();
}

void object_ref_access::set_json(const nlohmann::json& j, const ref_resolver& r) {
  if (j.is_null()) {
    v_ = object_ref();
    return;
  }
  if (!j.is_string()) throw field_error("expected an object path");
  set_text(j.get<std::string>(), r);
}

void field_lookup::visit(std::string_view name, std::unique_ptr<field_access>& access) {
  // The first match wins; moving the access out keeps it beyond this visit.
  if (name == wanted_ && !found) found = std::move(access);
}

}  // namespace engine
