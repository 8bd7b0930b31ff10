// Field declarations: each component declares its fields and operations
// once, by name, in `describe`:
//
//   void describe(engine::fields& f) override {
//     f("kane", kane);
//     f("gomi", gomi);
//     f.op("kesi", [this] { kesi(); });
//   }
//
// That one declaration serves the scene loader (values and references by
// path), the automation (`get`, `set`, `call`) and error messages. A field
// is reached through a type-erased `field_access`, made by
// `make_field_access` for every supported type; a type can join by
// providing `to_field_text`/`from_field_text` members (see below).
#pragma once

#include <array>
#include <charconv>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/platform_info.h"

namespace engine {

// A value that does not fit a field; the message says why.
struct field_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Resolves an object path written in a scene file or a script.
class ref_resolver {
 public:
  virtual ~ref_resolver() = default;
  virtual object* resolve(std::string_view path) const = 0;
};

// Number text in the shortest form that reads back as the same value.
std::string format_number(double v);
std::string format_number(float v);
std::string format_number(long long v);
double parse_double(std::string_view text);  // throws field_error
long long parse_integer(std::string_view text);  // throws field_error
// Text of an automation answer: one line, "\n" and "\\" escaped.
std::string escape_line(std::string_view text);

class field_access {
 public:
  virtual ~field_access() = default;
  virtual std::string get_text() const = 0;
  virtual void set_text(std::string_view text, const ref_resolver& r) = 0;
  virtual void set_json(const nlohmann::json& value, const ref_resolver& r) = 0;
  // Arrays: number of elements and access to one; scalars have no elements.
  virtual bool indexable() const { return false; }
  virtual std::size_t size() const { return 0; }
  virtual std::unique_ptr<field_access> element(std::size_t) { throw field_error("not an array"); }
};

// ---- scalar access -------------------------------------------------------

template <class T>
class scalar_access final : public field_access {
 public:
  explicit scalar_access(T& v) : v_(v) {}
  std::string get_text() const override {
    if constexpr (std::is_same_v<T, bool>) return v_ ? "true" : "false";
    else if constexpr (std::is_same_v<T, std::string>) return v_;
    else if constexpr (std::is_floating_point_v<T>) return format_number(v_);
    else return format_number(static_cast<long long>(v_));
  }
  void set_text(std::string_view t, const ref_resolver&) override {
    if constexpr (std::is_same_v<T, bool>) {
      if (t == "true" || t == "1") v_ = true;
      else if (t == "false" || t == "0") v_ = false;
      else throw field_error("expected true or false, got \"" + std::string(t) + "\"");
    } else if constexpr (std::is_same_v<T, std::string>) {
      v_ = std::string(t);
    } else if constexpr (std::is_floating_point_v<T>) {
      v_ = static_cast<T>(parse_double(t));
    } else {
      const long long n = parse_integer(t);
      if (n < static_cast<long long>(std::numeric_limits<T>::min()) ||
          n > static_cast<long long>(std::numeric_limits<T>::max()))
        throw field_error("integer out of range: " + std::string(t));
      v_ = static_cast<T>(n);
    }
  }
  void set_json(const nlohmann::json& j, const ref_resolver& r) override {
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) throw field_error("expected true or false");
      v_ = j.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) throw field_error("expected a text");
      v_ = j.get<std::string>();
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!j.is_number()) throw field_error("expected a number");
      v_ = j.get<T>();
    } else {
      if (!j.is_number_integer()) throw field_error("expected a whole number");
      set_text(std::to_string(j.get<long long>()), r);
    }
  }

 private:
  T& v_;
};

// Number lists of the vector and rectangle fields: "1,2,3" as text,
// [1, 2, 3] in scene files. Each throws field_error on a piece that is not
// a number; the caller checks the count.
std::vector<float> parse_number_list(std::string_view text);
std::vector<float> json_number_list(const nlohmann::json& j, const std::string& expected);
std::string format_number_list(const float* values, std::size_t count);

// glm::vec2, vec3 and vec4: "x,y,z" as text, [x, y, z] in scene files. A
// vec4 is a colour: its fourth value (alpha) may be left out and reads as 1.
template <int N>
class vector_access final : public field_access {
 public:
  using vec = glm::vec<N, float, glm::defaultp>;
  explicit vector_access(vec& v) : v_(v) {}
  std::string get_text() const override { return format_number_list(&v_[0], N); }
  void set_text(std::string_view t, const ref_resolver&) override { assign(parse_number_list(t)); }
  void set_json(const nlohmann::json& j, const ref_resolver&) override {
    assign(json_number_list(j, expected()));
  }

 private:
  static std::string expected() {
    return N == 4 ? "expected [r, g, b] or [r, g, b, a]" : "expected " + std::to_string(N) + " numbers";
  }
  void assign(const std::vector<float>& parts) {
    vec out{};
    if constexpr (N == 4) out[3] = 1.0f;
    const bool fits = parts.size() == N || (N == 4 && parts.size() == 3);
    if (!fits) throw field_error(expected());
    for (std::size_t i = 0; i < parts.size(); ++i) out[static_cast<int>(i)] = parts[i];
    v_ = out;
  }
  vec& v_;
};

// A screen rectangle: "x,y,width,height" as text, [x, y, width, height] in
// scene files.
class screen_rect_access final : public field_access {
 public:
  explicit screen_rect_access(screen_rect& r) : r_(r) {}
  std::string get_text() const override {
    const float v[] = {r_.x, r_.y, r_.width, r_.height};
    return format_number_list(v, 4);
  }
  void set_text(std::string_view t, const ref_resolver&) override { assign(parse_number_list(t)); }
  void set_json(const nlohmann::json& j, const ref_resolver&) override {
    assign(json_number_list(j, expected));
  }

 private:
  static constexpr const char* expected = "expected [x, y, width, height]";
  void assign(const std::vector<float>& v) {
    if (v.size() != 4) throw field_error(expected);
    r_ = {v[0], v[1], v[2], v[3]};
  }
  screen_rect& r_;
};

// A type with these members is a field: its text form is its own.
template <class T>
concept text_field = requires(T& t, const T& ct, std::string_view s) {
  { ct.to_field_text() } -> std::convertible_to<std::string>;
  t.from_field_text(s);
};

template <text_field T>
class text_field_access final : public field_access {
 public:
  explicit text_field_access(T& v) : v_(v) {}
  std::string get_text() const override { return v_.to_field_text(); }
  void set_text(std::string_view t, const ref_resolver&) override { v_.from_field_text(t); }
  void set_json(const nlohmann::json& j, const ref_resolver&) override {
    if (!j.is_string()) throw field_error("expected a text");
    v_.from_field_text(j.get<std::string>());
  }

 private:
  T& v_;
};

// ---- references ----------------------------------------------------------

std::string ref_missing_message(std::string_view path);
std::string ref_wrong_type_message(std::string_view path, std::string_view type);

template <class T>
concept has_text = requires(const T& t) {
  { t.text() } -> std::convertible_to<std::string>;
};

class object_ref_access final : public field_access {
 public:
  explicit object_ref_access(object_ref& v) : v_(v) {}
  std::string get_text() const override {
    object* o = v_.get();
    return o ? o->name() : "<none>";
  }
  void set_text(std::string_view t, const ref_resolver& r) override;
  void set_json(const nlohmann::json& j, const ref_resolver& r) override;

 private:
  object_ref& v_;
};

template <class T>
class component_ref_access final : public field_access {
 public:
  explicit component_ref_access(ref<T>& v) : v_(v) {}
  std::string get_text() const override {
    T* c = v_.get();
    if (!c) return "<none>";
    // A text label reads as its text.
    if constexpr (has_text<T>) return c->text();
    else return c->owner().name();
  }
  void set_text(std::string_view t, const ref_resolver& r) override {
    if (t == "<none>" || t.empty()) {
      v_.reset();
      return;
    }
    object* o = r.resolve(t);
    if (!o) throw field_error(ref_missing_message(t));
    T* c = o->get<T>();
    if (!c) throw field_error(ref_wrong_type_message(t, T::static_type_name));
    v_ = ref<T>(o->handle(), c);
  }
  void set_json(const nlohmann::json& j, const ref_resolver& r) override {
    if (j.is_null()) {
      v_.reset();
      return;
    }
    if (!j.is_string()) throw field_error("expected an object path");
    set_text(j.get<std::string>(), r);
  }

 private:
  ref<T>& v_;
};

// ---- arrays --------------------------------------------------------------

template <class T>
std::unique_ptr<field_access> make_field_access(T& v);

template <class Container>
class array_access final : public field_access {
 public:
  static constexpr bool resizable = requires(Container& c) { c.resize(0); };
  explicit array_access(Container& v) : v_(v) {}
  std::string get_text() const override {
    std::string out;
    for (std::size_t i = 0; i < v_.size(); ++i) {
      if (i) out += ',';
      out += make_field_access(v_[i])->get_text();
    }
    return out;
  }
  void set_text(std::string_view t, const ref_resolver& r) override {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = t.find(',', start);
      parts.push_back(t.substr(start, comma - start));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    if (t.empty()) parts.clear();
    resize_to(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) make_field_access(v_[i])->set_text(parts[i], r);
  }
  void set_json(const nlohmann::json& j, const ref_resolver& r) override {
    if (!j.is_array()) throw field_error("expected an array");
    resize_to(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        make_field_access(v_[i])->set_json(j[i], r);
      } catch (const field_error& e) {
        throw field_error("[" + std::to_string(i) + "]: " + e.what());
      }
    }
  }
  bool indexable() const override { return true; }
  std::size_t size() const override { return v_.size(); }
  std::unique_ptr<field_access> element(std::size_t i) override {
    if (i >= v_.size())
      throw field_error("index " + std::to_string(i) + " out of range (size " +
                        std::to_string(v_.size()) + ")");
    return make_field_access(v_[i]);
  }

 private:
  void resize_to(std::size_t n) {
    if constexpr (resizable) {
      v_.resize(n);
    } else if (n > v_.size()) {
      throw field_error("too many values: " + std::to_string(n) + " for " +
                        std::to_string(v_.size()));
    }
  }
  Container& v_;
};

template <class T>
struct is_std_vector : std::false_type {};
template <class T, class A>
struct is_std_vector<std::vector<T, A>> : std::true_type {};
template <class T>
struct is_std_array : std::false_type {};
template <class T, std::size_t N>
struct is_std_array<std::array<T, N>> : std::true_type {};
template <class T>
struct is_ref : std::false_type {};
template <class T>
struct is_ref<ref<T>> : std::true_type {};

template <class T>
std::unique_ptr<field_access> make_field_access(T& v) {
  if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>)
    return std::make_unique<scalar_access<T>>(v);
  else if constexpr (std::is_same_v<T, glm::vec2>)
    return std::make_unique<vector_access<2>>(v);
  else if constexpr (std::is_same_v<T, glm::vec3>)
    return std::make_unique<vector_access<3>>(v);
  else if constexpr (std::is_same_v<T, glm::vec4>)
    return std::make_unique<vector_access<4>>(v);
  else if constexpr (std::is_same_v<T, screen_rect>)
    return std::make_unique<screen_rect_access>(v);
  else if constexpr (std::is_same_v<T, object_ref>)
    return std::make_unique<object_ref_access>(v);
  else if constexpr (is_ref<T>::value)
    return std::make_unique<component_ref_access<typename std::remove_cvref_t<decltype(*v.get())>>>(v);
  else if constexpr (is_std_vector<T>::value || is_std_array<T>::value)
    return std::make_unique<array_access<T>>(v);
  else if constexpr (text_field<T>)
    return std::make_unique<text_field_access<T>>(v);
  else
    static_assert(sizeof(T) == 0, "this type cannot be a declared field");
}

// ---- the visitor ---------------------------------------------------------

class fields {
 public:
  virtual ~fields() = default;
  template <class T>
  void operator()(std::string_view name, T& value) {
    auto access = make_field_access(value);
    visit(name, access);
  }
  // A public operation without arguments (bound to buttons, `call`).
  void op(std::string_view name, const std::function<void()>& fn) { visit_op(name, fn); }

 protected:
  // A visitor may keep the access (move it out); it refers to the live field.
  virtual void visit(std::string_view name, std::unique_ptr<field_access>& access) = 0;
  virtual void visit_op(std::string_view, const std::function<void()>&) {}
};

// Finds one field or operation of a component by name.
struct field_lookup final : fields {
  explicit field_lookup(std::string_view wanted) : wanted_(wanted) {}
  // The field, when found; valid while the component lives.
  std::unique_ptr<field_access> found;
  std::function<void()> found_op;

 protected:
  void visit(std::string_view name, std::unique_ptr<field_access>& access) override;
  void visit_op(std::string_view name, const std::function<void()>& fn) override {
    if (name == wanted_ && !found_op) found_op = fn;
  }

 private:
  std::string wanted_;
};

// Lists the names of a component's fields and operations.
struct field_names final : fields {
  std::vector<std::string> field_list;
  std::vector<std::string> op_list;

 protected:
  void visit(std::string_view name, std::unique_ptr<field_access>&) override {
    field_list.emplace_back(name);
  }
  void visit_op(std::string_view name, const std::function<void()>&) override {
    op_list.emplace_back(name);
  }
};

}  // namespace engine
