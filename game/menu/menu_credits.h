// The two menu texts that are ours to word: the music credit (text 16) and
// the privacy policy (text 29), in Japanese and English. The policy states
// what this build keeps and sends; keep it true when either changes.
//
// The policy names a contact address, a setting of the build: the CMake
// cache variable PELMO_CONTACT_ADDRESS.
#pragma once

#include <string>
#include <string_view>

namespace pelmo {

inline constexpr int music_credit_entry = 16;
inline constexpr int privacy_policy_entry = 29;

// The address players write to about their data, as this build was made.
std::string_view contact_address();

std::string music_credit(bool japanese);
std::string privacy_policy(bool japanese);

}  // namespace pelmo
