// The scene as JSON: every node with what it shows, where, with which hue,
// how many actions it runs and how many window pixels its quads cover
// ("drawn_area"; the dumped root adds "drawn_area_total" and
// "drawn_area_screens", the total in windows' worth of pixels: what the GPU
// fills). The runner's dump and tests read it.
#pragma once

#include <nlohmann/json.hpp>

namespace zk {
class Node;
}

namespace zk::desktop {

// One node and its subtree, in draw order.
nlohmann::json DumpNode(const Node* node);

// The running scene's tree, or null when nothing runs.
nlohmann::json DumpRunningScene();

}  // namespace zk::desktop
