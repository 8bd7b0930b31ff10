/*
 * Converts channels and the schedule to tab-separated lines and parses them back. Writing escapes
 * each field of a record and joins them; reading cuts the text into lines, then each line into
 * fields, and unescapes each field last. A record that fails at some step is kept whole among the
 * damaged lines while the rest are still read. The schedule's first line also carries the next id,
 * which reading reconciles with the ids it finds.
 */
#include "services/notify/schedule_text.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "services/notify/utc_text.h"

namespace services {

namespace {

std::string escaped(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (const char c : field) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// Refuses a lone backslash at the end and an unknown escape rather than guessing, so that the
// whole line counts as damaged.
std::optional<std::string> unescaped(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

// The line's fields, unescaped; nothing unless there are exactly `count`.
std::optional<std::vector<std::string>> fields_of(std::string_view line, std::size_t count) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    // Splitting on raw tabs before unescaping works because escaped() leaves none inside a field.
    // An empty line still yields one empty field and so fails the count.
    const std::size_t tab = line.find('\t', start);
    auto f = unescaped(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (!f) return std::nullopt;
    out.push_back(std::move(*f));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (out.size() != count) return std::nullopt;
  return out;
}

// The whole string must be a number that fits an int, so "12x", " 12" and an empty field are
// refused. "-3" passes, which is why parse_schedule checks the range of ids itself.
std::optional<int> whole_number(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The views point into `text`, which must outlive them. A final line feed adds no empty line after
// it.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    out.push_back(text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return out;
}

std::string joined(std::initializer_list<std::string_view> fields) {
  std::string out;
  for (const std::string_view f : fields) {
    if (!out.empty()) out += '\t';
    out += escaped(f);
  }
  out += '\n';
  return out;
}

}  // namespace

std::string channels_text(const std::vector<notification_channel>& channels) {
  std::string out;
  for (const auto& c : channels) out += joined({c.id, c.name, importance_name(c.importance), c.description});
  return out;
}

std::string schedule_text(const std::vector<scheduled_notification>& schedule, int next_id) {
  std::string out = "next " + std::to_string(next_id) + "\n";
  for (const auto& s : schedule) {
    const local_notification& n = s.notification;
    out += joined({std::to_string(s.id), std::to_string(n.number), format_utc_millis(n.fire_time), s.channel,
                   n.title, n.text, n.small_icon, n.large_icon});
  }
  return out;
}

read_channels parse_channels(std::string_view text) {
  read_channels r;
  for (const std::string_view line : lines_of(text)) {
    const auto f = fields_of(line, 4);
    const auto importance = f ? parse_importance((*f)[2]) : std::nullopt;
    if (!f || !importance || (*f)[0].empty()) {
      r.damaged.emplace_back(line);
      continue;
    }
    r.channels.push_back({(*f)[0], (*f)[1], *importance, (*f)[3]});
  }
  return r;
}

read_schedule parse_schedule(std::string_view text) {
  read_schedule r;
  int stated_next = 1;
  bool first = true;
  for (const std::string_view line : lines_of(text)) {
    if (first) {
      // Only the very first line may state the next id. One that lacks the prefix or a proper
      // number falls through and is tried as a record, so a missing "next" line costs no
      // notification.
      first = false;
      if (line.starts_with("next ")) {
        if (const auto n = whole_number(line.substr(5))) {
          stated_next = *n;
          continue;
        }
      }
    }
    const auto f = fields_of(line, 8);
    const auto id = f ? whole_number((*f)[0]) : std::nullopt;
    const auto number = f ? whole_number((*f)[1]) : std::nullopt;
    const auto fire = f ? parse_utc((*f)[2]) : std::nullopt;
    if (!f || !id || *id < 1 || !number || !fire) {
      r.damaged.emplace_back(line);
      continue;
    }
    r.schedule.push_back({*id, (*f)[3], {(*f)[4], (*f)[5], (*f)[6], (*f)[7], *number, *fire}});
  }
  r.next_id = stated_next;
  // Raises the next id above those read: "next 5" with ids 3 and 7 gives 8. The largest int is
  // passed over because adding one to it would overflow.
  for (const auto& s : r.schedule)
    if (s.id < std::numeric_limits<int>::max()) r.next_id = std::max(r.next_id, s.id + 1);
  // Without this, a stated value of zero or less would stand when there are no records.
  r.next_id = std::max(r.next_id, 1);
  return r;
}

}  // namespace services
