/*
 * Gathers the names of the loaded libraries first, then reopens each one by name so that the flags
 * take hold; without the address sanitizer the function body is empty.
 */
#include "engine/render/driver_pin.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace engine::render {

void keep_loaded_libraries_for_leak_reports() {
#if defined(__SANITIZE_ADDRESS__)
  std::vector<std::string> loaded;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        // Zero tells dl_iterate_phdr to go on to the next library.
        return 0;
      },
      &loaded);
  // RTLD_NOLOAD only finds what is loaded; RTLD_NODELETE keeps it so.
  for (const auto& name : loaded) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace engine::render
