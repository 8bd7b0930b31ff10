/*
 * Converts a label's alignment to and from its two-word text.
 */
#include "engine/ui/text_alignment.h"

#include "engine/core/fields.h"

namespace engine::ui {

std::string text_alignment::to_field_text() const {
  // Indexed by the enum values, so both tables must keep the order of the enumerators.
  const char* vs[] = {"top", "middle", "bottom"};
  const char* hs[] = {"left", "centre", "right"};
  return std::string(vs[static_cast<int>(v)]) + " " + hs[static_cast<int>(h)];
}

void text_alignment::from_field_text(std::string_view text) {
  const std::size_t space = text.find(' ');
  const std::string_view vw = text.substr(0, space);
  // Without a space this is empty, matches no word and leads to the error, as does any extra text
  // after the second word.
  const std::string_view hw = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
  // Parsed into a local, so a throw leaves the alignment unchanged.
  text_alignment out;
  bool ok = true;
  if (vw == "top") out.v = vertical::top;
  else if (vw == "middle") out.v = vertical::middle;
  else if (vw == "bottom") out.v = vertical::bottom;
  else ok = false;
  if (hw == "left") out.h = horizontal::left;
  else if (hw == "centre" || hw == "center") out.h = horizontal::centre;
  else if (hw == "right") out.h = horizontal::right;
  else ok = false;
  if (!ok)
    throw field_error("expected an alignment \"top|middle|bottom left|centre|right\", got \"" +
                      std::string(text) + "\"");
  *this = out;
}

}  // namespace engine::ui
