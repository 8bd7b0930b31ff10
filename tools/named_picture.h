// A finished picture and the name the game looks it up by.
#pragma once

#include <string>

#include "tools/canvas.h"

namespace assets {

struct named_picture {
  std::string name;
  canvas picture;
};

}  // namespace assets
