/*
 * Reads and writes vectors of floats through the field visitor. The two helpers wrap a member's
 * reference in a slot, and the visitor turns the slot into a float_vector_access bound to that
 * member. Both setters collect and check the parts first and then share assign(), so input that
 * throws leaves the member as it was.
 */
#include "engine/ui/ui_fields.h"

#include <string>
#include <vector>

namespace engine::ui {

namespace {

// A vector of N floats written as a JSON array or as comma-separated text.
// `optional_last`: the last element may be left out and then reads as 1
// (a colour's alpha).
template <int N>
class float_vector_access final : public field_access {
 public:
  using vec = glm::vec<N, float>;
  float_vector_access(vec& v, bool optional_last) : v_(v), optional_last_(optional_last) {}

  std::string get_text() const override {
    std::string out;
    for (int i = 0; i < N; ++i) {
      if (i) out += ',';
      out += format_number(v_[i]);
    }
    return out;
  }

  void set_text(std::string_view t, const ref_resolver&) override {
    std::vector<float> parts;
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = t.find(',', start);
      // Without a further comma, comma is npos and the huge count makes substr stop at the end of
      // the text. "1,2" gives the parts "1" and "2"; a trailing comma hands parse_double an empty
      // part.
      parts.push_back(static_cast<float>(parse_double(t.substr(start, comma - start))));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    if (!count_fits(parts.size())) throw field_error(expectation() + ", got \"" + std::string(t) + "\"");
    assign(parts);
  }

  void set_json(const nlohmann::json& j, const ref_resolver&) override {
    if (!j.is_array() || !count_fits(j.size())) throw field_error(expectation());
    std::vector<float> parts;
    for (const auto& e : j) {
      if (!e.is_number()) throw field_error(expectation());
      parts.push_back(e.get<float>());
    }
    assign(parts);
  }

 private:
  bool count_fits(std::size_t n) const {
    return n == static_cast<std::size_t>(N) || (optional_last_ && n == static_cast<std::size_t>(N - 1));
  }
  std::string expectation() const {
    return N == 2 ? "expected two numbers [x, y]" : "expected a colour [r, g, b] or [r, g, b, a]";
  }
  void assign(const std::vector<float>& parts) {
    // Starting from ones is what fills in a missing alpha: "0.2,0.4,0.6" becomes (0.2, 0.4, 0.6,
    // 1).
    vec out(1.0f);
    for (std::size_t i = 0; i < parts.size(); ++i) out[static_cast<int>(i)] = parts[i];
    v_ = out;
  }

  vec& v_;
  bool optional_last_;
};

}  // namespace

std::unique_ptr<field_access> make_field_access(vec2_slot& slot) {
  return std::make_unique<float_vector_access<2>>(slot.value, false);
}

std::unique_ptr<field_access> make_field_access(colour_slot& slot) {
  return std::make_unique<float_vector_access<4>>(slot.value, true);
}

void vec2_field(fields& f, std::string_view name, glm::vec2& value) {
  // The slot dies with this call, but an access made from it binds to value itself and stays good
  // as long as the member does.
  vec2_slot slot{value};
  f(name, slot);
}

void colour_field(fields& f, std::string_view name, glm::vec4& value) {
  colour_slot slot{value};
  f(name, slot);
}

}  // namespace engine::ui
