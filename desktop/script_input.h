// The part of a script every player shares: the commands that drive the
// headless driver alone (game time, frames, touches, the back key, going to
// the background and back). The runner, the soak player and the script
// fuzzer each add what only they do with the others (until-screen, shot,
// dump).
#pragma once

#include "desktop/script.h"
#include "engine/driver/headless_driver.h"

namespace zk::desktop {

// Plays cmd on driver and returns true when it is one of those commands;
// returns false, having done nothing, for until-screen, shot and dump.
// Points are in the design layout, numbers as the parser checked them.
bool PlayInputCommand(HeadlessDriver& driver, const ScriptCommand& cmd);

}  // namespace zk::desktop
