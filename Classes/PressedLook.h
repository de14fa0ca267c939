// Buttons that are plain sprites, whose screens hit-test taps themselves, show
// they are pressed as the engine's buttons do: the sprite under a finger is in
// the pressed shade until that finger lifts or leaves it. What a tap does is
// the screen's own listener's business; this one only claims the touches that
// begin on a button, and swallows none.
#pragma once

#include <vector>

namespace zk {
class Node;
}  // namespace zk

namespace pressed_look {

// Listens on `screen` for touches on `buttons` (null entries are skipped). A
// button shows pressed only while it is visible with all its ancestors and not
// transparent. On a screen whose own listener swallows touches, attach this
// first: listeners of one node hear a touch in the order they were added.
void Attach(zk::Node* screen, std::vector<zk::Node*> buttons);

}  // namespace pressed_look
