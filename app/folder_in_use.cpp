/*
 * Tells the player that another game holds the data folder, as one line on standard error and,
 * unless the run is headless, in a message box too.
 */
#include "app/folder_in_use.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "engine/core/platform_info.h"
#include "engine/render/message_window.h"

namespace pelmo_app {

std::string folder_in_use_text(const std::filesystem::path& dir, bool japanese) {
  if (japanese)
    return "Pelmoはすでに起動しています。\n同じデータで二つ同時には遊べないので、\nこちらは終了します。\n\n(データフォルダー: " +
           dir.string() + ")";
  return "Pelmo is already running.\nTwo games cannot play on the same saved data at once, so this one will close.\n\n(Data folder: " +
         dir.string() + ")";
}

void tell_folder_in_use(const options& o, const std::filesystem::path& dir) {
  const std::string language = o.lang ? *o.lang : engine::system_language_from_environment();
  // A language other than ja gets the English text.
  const std::string text = folder_in_use_text(dir, language == "ja");
  // One line: the text's lines joined, its empty lines left out.
  std::string line;
  for (std::size_t at = 0; at <= text.size();) {
    // Past the last newline find gives npos; min turns that into text.size(), and at then steps
    // beyond the loop's limit.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) line += (line.empty() ? "" : " ") + text.substr(at, end - at);
    at = end + 1;
  }
  std::cerr << "pelmo: " << line << "\n";
  if (!o.headless) engine::render::show_message_window("Pelmo", text, "OK");
}

}  // namespace pelmo_app
