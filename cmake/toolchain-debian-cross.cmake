# Shared part of the Debian cross toolchains: the triplet's compilers, its
# multiarch library folder, its pkg-config, and QEMU's user-mode emulator to
# run what is built (tests through CTest, and the compiler checks).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ZK_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ZK_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${ZK_CROSS_TRIPLET})
set(PKG_CONFIG_EXECUTABLE ${ZK_CROSS_TRIPLET}-pkg-config CACHE FILEPATH "pkg-config of the target")

# Libraries and headers of the target only; programs (javac, the emulator) of
# the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ZK_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# No -L prefix: the target's dynamic loader and C library are the multiarch
# libc6:<arch> that the :<arch> libraries were built against. (The cross
# sysroot's older libc under -L hangs threaded tests in qemu 7.2.)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZK_CROSS_QEMU})
