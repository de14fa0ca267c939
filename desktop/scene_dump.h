// The scene as JSON: every node with what it shows, where, with which hue,
// and how many actions it runs. The runner's dump and tests read it.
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
