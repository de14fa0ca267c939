# 64-bit ARM (Android's arm64-v8a) with Debian's cross compiler and multiarch
# libraries (:arm64 packages under /usr/lib/aarch64-linux-gnu).
set(ZK_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ZK_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-debian-cross.cmake)
