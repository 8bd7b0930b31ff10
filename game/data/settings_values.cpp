#include "game/data/settings_values.h"

namespace pelmo {

// The stored defaults ("TEST" 1, "TEST2" 1, "TEST3" 2), so that a stage
// entered without the menu plays at the usual settings.
float settings_values::s1 = 1.0f;
float settings_values::s2 = 1.0f;
float settings_values::s3 = 2.0f;

}  // namespace pelmo
