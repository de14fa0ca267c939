// The class names of the game's screens: the layer each screen's scene runs
// reports this name (ClassName()), so a script that waits for a screen can be
// checked against the list before the game starts.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 7> kScreenClassNames = {
    "testSplash",           "MainScreen",  "LevelScreen", "LoadingScreen",
    "LoadingScreenToLevel", "DressupView", "MakeUpView",
};
