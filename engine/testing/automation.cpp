/*
 * Runs a script of one-line commands against a world. run reads the lines, run_line splits off the
 * command word and finds its handler in the map that the constructor fills, and the handler gets
 * the rest of the line and the output stream. Handlers advance the world through frame or reach
 * component fields through resolve_field. Failures travel as exceptions: the first one to reach
 * run becomes an error line and ends the script.
 */
#include "engine/testing/automation.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "engine/core/log.h"

namespace engine {

namespace {

// Finds the object that a field's new value refers to, trying an exact path before the looser
// find_any, the same order the find command uses. It keeps a reference to the world, so it must
// not outlive it; set makes one just for a single set_text call.
class world_resolver final : public ref_resolver {
 public:
  explicit world_resolver(const world& w) : w_(w) {}
  object* resolve(std::string_view path) const override {
    if (object* o = w_.find_path(path)) return o;
    return w_.find_any(path);
  }

 private:
  const world& w_;
};

}  // namespace

// The pieces are views into s, so the text behind s must outlive them. At the last piece sp is
// npos, and substr cuts the oversized count to what is left. "a  b" gives "a", "" and "b", and an
// empty string gives one empty piece.
std::vector<std::string_view> split_words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t sp = s.find(' ', start);
    out.push_back(s.substr(start, sp - start));
    if (sp == std::string_view::npos) break;
    start = sp + 1;
  }
  return out;
}

namespace {
// Empty pieces are kept here too, so "1,,2" gives three pieces and "" gives one; resolve_field
// relies on that to refuse "[]" and "[1,]".
std::vector<std::string_view> split_commas(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t c = s.find(',', start);
    parts.push_back(s.substr(start, c - start));
    if (c == std::string_view::npos) break;
    start = c + 1;
  }
  return parts;
}
}  // namespace

// Just one space is dropped, so further spaces stay in the second part: "echo  a" gives "echo" and
// " a". With no space the second part is empty, which handlers see as having no arguments.
std::pair<std::string_view, std::string_view> split_first(std::string_view s) {
  const std::size_t sp = s.find(' ');
  if (sp == std::string_view::npos) return {s, {}};
  return {s.substr(0, sp), s.substr(sp + 1)};
}

double parse_number_arg(std::string_view s, const char* what) {
  try {
    return parse_double(s);
  } catch (const field_error&) {
    throw command_error(std::string(what) + " must be a number, got \"" + std::string(s) + "\"");
  }
}

automation::automation(world& w) : w_(w) {
  add_command("load", [this](std::string_view a, std::ostream&) {
    if (a.empty()) throw command_error("usage: load SCENE");
    w_.load_scene(std::string(a));
    frame();
    // Success is judged by the result: after one frame the active scene must carry the requested
    // name, or the command fails.
    if (w_.active_scene() != a) throw command_error("scene \"" + std::string(a) + "\" did not load");
  });
  // What the frames since the last ask cost in wall time: the drawing
  // side's share shows here in a windowed run, where a frame also waits for
  // the picture before it.
  add_command("frame-times", [this](std::string_view a, std::ostream& out) {
    if (!a.empty()) throw command_error("usage: frame-times");
    std::vector<double> ms;
    // The swap empties the stored list, so the next ask counts only frames run after this one.
    ms.swap(frame_ms_);
    std::sort(ms.begin(), ms.end());
    // Picks the sample nearest to the quantile in the sorted list; adding 0.5 before the cast
    // rounds the index. With 10 samples the median is index 5 (4.5 + 0.5) and p95 is index 9 (8.55
    // + 0.5, cut down).
    auto at = [&](double q) { return ms.empty() ? 0.0 : ms[static_cast<std::size_t>(q * double(ms.size() - 1) + 0.5)]; };
    char line[128];
    std::snprintf(line, sizeof line, "frames %zu median %.3f p95 %.3f worst %.3f\n", ms.size(), at(0.5), at(0.95),
                  ms.empty() ? 0.0 : ms.back());
    out << line;
  });
  add_command("frames", [this](std::string_view a, std::ostream&) {
    const double n = parse_number_arg(a, "frames");
    // The cast drops the fraction, so 2.5 differs from its cast value 2 and is refused, while 0
    // passes and runs no frame.
    if (n < 0 || n != static_cast<long long>(n)) throw command_error("frames takes a whole number");
    for (long long i = 0; i < static_cast<long long>(n); ++i) frame();
  });
  add_command("seconds", [this](std::string_view a, std::ostream&) {
    const double s = parse_number_arg(a, "seconds");
    if (s < 0) throw command_error("seconds must not be negative");
    if (w_.paused()) throw command_error("the game is paused: no time passes until resume");
    // The small slack keeps rounding in the summed time from costing an extra frame: where each
    // frame adds 1/60 s, "seconds 1" ends after 60 frames even if the sum falls a hair short of 1.
    const double until = w_.time().game_time + s - 1e-9;
    long long guard = 0;
    while (w_.time().game_time < until) {
      // A time scale of 0 would keep the loop going forever, so after ten million frames it
      // becomes an error.
      if (++guard > 10'000'000)
        throw command_error("game time does not advance (time scale " +
                            format_number(w_.time_scale()) + ")");
      frame();
    }
  });
  add_command("echo", [](std::string_view a, std::ostream& out) { out << escape_line(a) << '\n'; });
  add_command("scene", [this](std::string_view, std::ostream& out) { out << w_.active_scene() << '\n'; });
  add_command("get", [this](std::string_view a, std::ostream& out) {
    target t = resolve_field(a);
    out << escape_line(t.access->get_text()) << '\n';
  });
  add_command("set", [this](std::string_view a, std::ostream&) {
    // Only the first space separates, so the value keeps its own: "set A.b x y" sets "x y".
    auto [path, value] = split_first(a);
    target t = resolve_field(path);
    try {
      t.access->set_text(value, world_resolver(w_));
    } catch (const field_error& e) {
      throw command_error(t.what + ": " + e.what());
    }
  });
  add_command("call", [this](std::string_view a, std::ostream&) {
    const std::size_t dot = a.find('.');
    if (dot == std::string_view::npos) throw command_error("usage: call CLASS.OPERATION");
    const std::string_view cls = a.substr(0, dot), op = a.substr(dot + 1);
    behaviour* b = w_.first_behaviour(cls);
    if (!b) throw command_error("no live " + std::string(cls));
    // describe doubles as the search: the component names its members to the lookup, which keeps
    // the operation that matches. The operation runs only after describe has returned.
    field_lookup l(op);
    b->describe(l);
    if (!l.found_op) throw command_error(std::string(cls) + " has no operation " + std::string(op));
    l.found_op();
  });
  add_command("find", [this](std::string_view a, std::ostream& out) {
    object* o = w_.find_path(a);
    if (!o) o = w_.find_any(a);
    if (!o) throw command_error("no object \"" + std::string(a) + "\"");
    const glm::vec3 p = o->world_position();
    out << o->name() << ' ' << o->tag() << ' '
        << (o->active_in_hierarchy() ? "active" : "inactive") << ' ' << format_number(p.x) << ' '
        << format_number(p.y) << ' ' << format_number(p.z) << '\n';
  });
  add_command("owner", [this](std::string_view a, std::ostream& out) {
    behaviour* b = w_.first_behaviour(a);
    if (!b) throw command_error("no live " + std::string(a));
    out << b->owner().name() << '\n';
  });
  add_command("log", [](std::string_view, std::ostream& out) {
    for (const log_line& l : take_log_lines())
      out << (l.level == log_level::info ? "info " : "error ") << escape_line(l.text) << '\n';
  });
}

// Adding a name that is already there replaces its handler, built-in commands included.
void automation::add_command(std::string name, handler h) { commands_[std::move(name)] = std::move(h); }

// The world gets the fixed step whatever the wall clock says; the measured time is only stored for
// frame-times and never reaches the simulation. Frames the world runs by other routes are not
// counted.
void automation::frame() {
  const auto start = std::chrono::steady_clock::now();
  w_.frame(frame_seconds);
  frame_ms_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

// Works in three stages: strip the index, find the field, then step into it once per index.
// "A.grid[2,3]" becomes base "A.grid" and indices 2 and 3, and the result is element 3 of element
// 2. The first live behaviour of the class is tried before the class's static fields.
automation::target automation::resolve_field(std::string_view path) {
  // CLASS.FIELD, CLASS.FIELD[i] or CLASS.FIELD[i,j]
  std::vector<std::size_t> index;
  std::string_view base = path;
  if (const std::size_t open = path.find('['); open != std::string_view::npos) {
    if (path.back() != ']') throw command_error("bad index in \"" + std::string(path) + "\"");
    base = path.substr(0, open);
    // The count leaves out both brackets: in "a.b[12]" the bracket is at 3 and the size is 7, so 7
    // - 3 - 2 = 2 characters remain.
    std::string_view inner = path.substr(open + 1, path.size() - open - 2);
    for (std::string_view piece : split_commas(inner)) {
      std::size_t v = 0;
      auto r = std::from_chars(piece.data(), piece.data() + piece.size(), v);
      // from_chars stops quietly at the first character it cannot use, so the end pointer must be
      // checked as well to refuse "1x". A minus sign fails because the type is unsigned.
      if (piece.empty() || r.ec != std::errc() || r.ptr != piece.data() + piece.size())
        throw command_error("bad index in \"" + std::string(path) + "\"");
      index.push_back(v);
    }
  }
  const std::size_t dot = base.find('.');
  if (dot == std::string_view::npos) throw command_error("expected CLASS.FIELD, got \"" + std::string(path) + "\"");
  const std::string_view cls = base.substr(0, dot), name = base.substr(dot + 1);

  target t;
  t.what = std::string(base);
  if (behaviour* b = w_.first_behaviour(cls)) {
    field_lookup l(name);
    b->describe(l);
    t.access = std::move(l.found);
  }
  // Static fields need no live instance, so they can be read and set before any object of the
  // class exists.
  if (!t.access) {
    if (const component_type* type = w_.registry().find(cls); type && type->describe_statics) {
      field_lookup l(name);
      type->describe_statics(l);
      t.access = std::move(l.found);
    }
  }
  if (!t.access) {
    // The reasons are tested from the broadest to the narrowest, so the message names the first
    // thing that is missing: the class, a live instance, or the field.
    if (!w_.registry().find(cls)) throw command_error("no class " + std::string(cls));
    if (!w_.first_behaviour(cls))
      throw command_error("no live " + std::string(cls) + " with a field " + std::string(name));
    throw command_error(std::string(cls) + " has no field " + std::string(name));
  }
  try {
    for (std::size_t i : index) {
      if (!t.access->indexable()) throw command_error(t.what + " is not an array");
      // Each index replaces the access with that of the element, so the next index applies one
      // level deeper.
      t.access = t.access->element(i);
    }
  } catch (const field_error& e) {
    throw command_error(std::string(path) + ": " + e.what());
  }
  return t;
}

void automation::run_line(std::string_view line, std::ostream& out) {
  auto [word, args] = split_first(line);
  auto it = commands_.find(word);
  if (it == commands_.end()) throw command_error("unknown command \"" + std::string(word) + "\"");
  it->second(args, out);
}

bool automation::run(std::istream& in, std::ostream& out, std::ostream& err) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number in an error matches the script as an editor
    // shows it.
    ++number;
    // Scripts with Windows line ends leave a carriage return here; removing it before the blank
    // test lets their empty lines be skipped too.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines and comments are skipped.
    if (line.empty() || line.front() == '#') continue;
    try {
      run_line(line, out);
    } catch (const std::exception& e) {
      // Pushes out whatever the failed command had already written before the error line goes to
      // the other stream.
      out.flush();
      // The line and what it named came from the script: nothing of them may
      // garble the error line.
      err << "error: line " << number << ": " << outside_text(line) << ": " << outside_text(e.what(), 400)
          << std::endl;
      return false;
    }
    out.flush();
  }
  return true;
}

}  // namespace engine
