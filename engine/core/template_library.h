// Templates read once and kept: a copy made while the game runs (a feeder
// dropping a prize) never touches the disk. Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using template_doc = std::shared_ptr<const nlohmann::json>;

class template_library {
 public:
  explicit template_library(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // The parsed template NAME.json; nullptr with `error` set when it is
  // missing or not valid JSON (remembered, so a missing one is not retried).
  template_doc get(std::string_view name, std::string& error);

 private:
  struct entry {
    template_doc doc;
    std::string error;
  };
  std::filesystem::path folder_;
  std::map<std::string, entry, std::less<>> cache_;
};

// A template held in a field: its name and, once loaded, its contents.
struct template_ref {
  std::string name;
  template_doc doc;

  explicit operator bool() const { return doc != nullptr; }
  std::string to_field_text() const { return doc ? name : "<none>"; }
  // Names a template; the world loads it when a copy is first made.
  void from_field_text(std::string_view text) {
    name = std::string(text);
    doc.reset();
  }
};

}  // namespace engine
