// Hands memory the allocator holds free back to the system. A screen's
// pictures are decoded on worker threads, so glibc keeps what they freed in
// each worker's own arena, and a large free block inside a heap stays
// resident until it is trimmed: without this, every visit to a picture-heavy
// screen leaves tens of megabytes behind. The director calls it once after
// each scene change, when the old screen's art is gone.
#pragma once

namespace zk {

// Does nothing where the C library has no such call.
void ReturnFreedHeapMemory();

}  // namespace zk
