/*
 * Loads a template's JSON on the first request and answers later ones from the cache. A failure is
 * cached with its message, so asking again gives the same null document and error, even if the
 * file has appeared since.
 */
#include "engine/core/template_library.h"

#include <optional>
#include <string>

#include "engine/core/file_reading.h"

namespace engine {

template_doc template_library::get(std::string_view name, std::string& error) {
  if (auto it = cache_.find(name); it != cache_.end()) {
    error = it->second.error;
    return it->second.doc;
  }
  entry e;
  const std::string file = std::string(name) + ".json";
  std::optional<std::string> text;
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find("..") != std::string_view::npos) {
    e.error = "template \"" + std::string(name) + "\": not a template name";
  } else if (std::string why; !(text = read_whole_file(folder_ / file, why))) {
    e.error = "template " + file + ": " + why;
  } else {
    try {
      e.doc = std::make_shared<const nlohmann::json>(
          nlohmann::json::parse(*text, nullptr, true, /*ignore_comments=*/true));
    } catch (const nlohmann::json::exception& ex) {
      e.error = "template " + file + ": not valid JSON: " + ex.what();
    }
  }
  error = e.error;
  template_doc doc = e.doc;
  // The error and document are copied out above because e is moved into the cache here.
  cache_.emplace(std::string(name), std::move(e));
  return doc;
}

}  // namespace engine
