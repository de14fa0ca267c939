// Checks a screenshot of the engine demo: its size, the plain sprite's colour
// at its centre, drawn text in the label panel, and the panel colour beside
// it. Shared by the in-process test and the window test's checker.
#pragma once

#include <string>
#include <vector>

#include "engine/formats/image.h"

namespace zk::demo::testing {

// One readable line per problem; empty when the screenshot looks right.
std::vector<std::string> CheckDemoScreenshot(const formats::Image& shot);

}  // namespace zk::demo::testing
