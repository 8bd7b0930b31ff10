// Where the maker's web server is (the date service and the promotion
// files): its base address, such as "https://127.0.0.1:8443". The build
// names it (the CMake setting PELMO_SERVER_URL); a run may name another,
// which the application puts into the world as this service. Main thread
// only.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class world;
}

namespace pelmo {

struct maker_server {
  std::string base_url;
};

// The build's address of the server.
std::string default_server_url();

// The address of `path` ("/date.php") on the world's server, or on the
// build's when the world names none.
std::string maker_server_address(const engine::world& w, std::string_view path);

}  // namespace pelmo
