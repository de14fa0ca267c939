// The tint of a pressed button that has no pressed picture of its own: its
// picture about a quarter darker while the finger is down, so a child sees the
// press before anything else happens.
#pragma once

#include "engine/core/math.h"

namespace zk::ui {

inline constexpr Color3B kPressedShade{190, 190, 190};

}  // namespace zk::ui
