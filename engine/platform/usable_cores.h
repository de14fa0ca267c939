// How many cores this process may run on.
#pragma once

namespace zk {

// The cores of the process's affinity mask where the system reports one
// (Linux, Android): a process pinned to two cores of a larger machine, or a
// phone with cores switched off, gets what it can really use, not the
// machine's total. Elsewhere the hardware's count; at least 1.
unsigned UsableCores();

}  // namespace zk
