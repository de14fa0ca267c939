// The pictures each screen's build loads, named from the same catalogue tables
// the builds read, so that a screen can have them all decoded at once before it
// builds. A list may name a few more than the build takes in the current look
// (both candidates of a layer that falls back to item 1); the texture cache
// drops what nothing asked for once the build is done. Each list starts with
// the picture its build asks for first. The splash and the loading screen have
// no list: a build that takes one large picture at once and little besides
// has nothing to gain from workers, only the wait for one to hand it over.
#pragma once

#include <string>
#include <vector>

namespace screen_pictures {

std::vector<std::string> Title();
std::vector<std::string> ModeSelect();
// In the current look state.
std::vector<std::string> Dressup();
// In the current look state, the four sealed sheets among them.
std::vector<std::string> MakeUp();

}  // namespace screen_pictures
