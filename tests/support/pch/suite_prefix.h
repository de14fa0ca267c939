// The headers nearly every suite includes, parsed once per build into a
// precompiled header that every suite reuses: GoogleTest and the standard
// library alone are about a second of each test file's compile time, and the
// suites are most of the build. Project headers stay out: they change often,
// and a change to one would rebuild every suite.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>
