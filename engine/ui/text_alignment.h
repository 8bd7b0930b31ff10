// Where a label's lines sit inside its rectangle. Written as two words,
// vertical then horizontal: "top left", "middle centre", "bottom right"
// ("center" is read too).
#pragma once

#include <string>
#include <string_view>

namespace engine::ui {

struct text_alignment {
  enum class horizontal { left, centre, right };
  enum class vertical { top, middle, bottom };
  vertical v = vertical::middle;
  horizontal h = horizontal::centre;

  bool operator==(const text_alignment&) const = default;
  std::string to_field_text() const;
  // Throws engine::field_error for any other text.
  void from_field_text(std::string_view text);
};

}  // namespace engine::ui
