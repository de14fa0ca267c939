# An Android-flavoured cross toolchain for a machine without the NDK (this
# project's checks): ANDROID on, ANDROID_ABI (arm64-v8a or armeabi-v7a) and
# ANDROID_PLATFORM as the NDK's android.toolchain.cmake sets them, compiled by
# Debian's GNU cross compiler for the same processor. glibc and libstdc++
# stand in for bionic and libc++; the NDK's system libraries the library
# links (zlib, liblog, GLESv2) are Debian's :<arch> packages; everything else
# is found only under the given roots (ZK_ANDROID_PREBUILT, the output of
# scripts/android-deps), never among the multiarch -dev packages.
set(ANDROID TRUE)
if(NOT ANDROID_ABI)
  set(ANDROID_ABI arm64-v8a)
endif()
if(NOT ANDROID_PLATFORM)
  set(ANDROID_PLATFORM 24)
endif()
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ANDROID_ABI ANDROID_PLATFORM)
string(REGEX REPLACE "^android-" "" zk_android_api "${ANDROID_PLATFORM}")  # 24 or android-24
if(ANDROID_ABI STREQUAL "arm64-v8a")
  set(zk_triplet aarch64-linux-gnu)
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
elseif(ANDROID_ABI STREQUAL "armeabi-v7a")
  set(zk_triplet arm-linux-gnueabihf)
  set(CMAKE_SYSTEM_PROCESSOR arm)
else()
  message(FATAL_ERROR "toolchain-android-gnu: no GNU cross compiler for ANDROID_ABI ${ANDROID_ABI}")
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${zk_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${zk_triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${zk_triplet})
set(PKG_CONFIG_EXECUTABLE pkg-config CACHE FILEPATH "pkg-config, reading the prebuilt folder's files")

# The NDK's sysroot has jni.h and <android/log.h>: here they are the JDK's and
# Debian's android-liblog-dev headers; liblog.so lies in an android/ folder.
file(GLOB zk_jni_headers /usr/lib/jvm/*/include/jni.h)
if(NOT zk_jni_headers)
  message(FATAL_ERROR "toolchain-android-gnu: no JDK headers (jni.h) under /usr/lib/jvm")
endif()
list(GET zk_jni_headers 0 zk_jni_header)
get_filename_component(zk_jni_dir ${zk_jni_header} DIRECTORY)
# The NDK's clang defines __ANDROID__ and __ANDROID_API__ (the platform level)
# for an Android target: code that tells Android apart (the engine's log goes
# to liblog) takes the same road here.
# -Wno-psabi: GCC's notes on a struct passing change of GCC 7.1 (one compiler builds all).
set(CMAKE_C_FLAGS_INIT "-D__ANDROID__ -D__ANDROID_API__=${zk_android_api} -isystem ${zk_jni_dir} -isystem ${zk_jni_dir}/linux -isystem /usr/include/android")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT} -Wno-psabi")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-L/usr/lib/${zk_triplet}/android")
set(ZLIB_LIBRARY /usr/lib/${zk_triplet}/libz.so CACHE FILEPATH "zlib of the target (the NDK's on a device)")
set(ZLIB_INCLUDE_DIR /usr/include CACHE PATH "zlib's headers")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
