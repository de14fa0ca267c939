# 32-bit ARM (like Android's armeabi-v7a: unsigned char, 32-bit pointers and
# long) with Debian's cross compiler and multiarch libraries (:armhf packages).
set(ZK_CROSS_TRIPLET arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(ZK_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-debian-cross.cmake)
# GCC notes where the passing of a struct changed in GCC 7.1; every object of
# the build comes from this one compiler, so the notes are noise.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
