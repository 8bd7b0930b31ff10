/*
 * Builds server addresses from a base and a path; the world's service wins over the build macro.
 */
#include "game/menu/maker_server.h"

#include "engine/core/world.h"

#ifndef PELMO_SERVER_URL
#define PELMO_SERVER_URL "https://127.0.0.1:8443"
#endif

namespace pelmo {

std::string default_server_url() { return PELMO_SERVER_URL; }

std::string maker_server_address(const engine::world& w, std::string_view path) {
  const maker_server* s = w.service<maker_server>();
  // An empty base_url counts as unset. Trailing slashes are dropped because `path` brings its own.
  std::string base = s && !s->base_url.empty() ? s->base_url : default_server_url();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + std::string(path);
}

}  // namespace pelmo
