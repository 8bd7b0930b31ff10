// pelmo-assets [--out DIR] [--font FILE]: draws the game's pictures and sounds.
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "tools/asset_tool.h"
#include "tools/text.h"

int main(int argc, char** argv) {
  std::string out = "generated";
  std::string font = assets::default_font_path();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A flag in last place has no value and ends in the usage text. If a flag is repeated, the
    // later value wins.
    if ((arg == "--out" || arg == "--font") && i + 1 < argc) {
      (arg == "--out" ? out : font) = argv[++i];
    } else {
      std::fprintf(stderr, "usage: pelmo-assets [--out DIR] [--font FILE]\n");
      return 2;
    }
  }
  // Status 1 means generation failed; 2 is kept for bad arguments.
  return assets::generate_assets(out, font) ? 0 : 1;
}
