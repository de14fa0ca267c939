// The pictures each screen's build loads, named from the same catalogue tables
// the builds read, so that a screen can have them all decoded at once before it
// builds. A list may name a few more than the build takes in the current look
// (both candidates of a layer that falls back to item 1); the texture cache
// drops what nothing asked for once the build is done. The splash has one
// picture and nothing else to build beside it, so it has no list.
#pragma once

#include <string>
#include <vector>

namespace screen_pictures {

std::vector<std::string> Title();
std::vector<std::string> ModeSelect();
std::vector<std::string> Loading();
// In the current look state.
std::vector<std::string> Dressup();
// In the current look state; the four sealed sheets first, then the files.
std::vector<std::string> MakeUp();

}  // namespace screen_pictures
