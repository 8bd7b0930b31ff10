// `ShowAttDialog`: the tracking-consent prompt.
// The tracking-consent prompt's place. A platform that must ask the player
// before tracking for advertising would show its dialog from here and from
// the menu's hook `ikerude::DelayIDFA` (run 0.25 s after the menu starts);
// on the desktop nothing asks, so it has no fields and no operations and
// nothing creates it.
#pragma once

namespace pelmo {

class ShowAttDialog {};

}  // namespace pelmo
