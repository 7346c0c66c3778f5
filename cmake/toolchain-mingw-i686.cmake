# Cross-builds tintworks.dll and its Windows test host with MinGW-w64 (i686).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(TINTWORKS_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${TINTWORKS_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${TINTWORKS_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${TINTWORKS_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${TINTWORKS_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${TINTWORKS_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE2, which every processor the editor's own 32-bit build runs on has: the lexers' scans
# then look at sixteen bytes at a time as in the 64-bit build. Floating point stays x87.
set(CMAKE_C_FLAGS_INIT "-msse2")
set(CMAKE_CXX_FLAGS_INIT "-msse2")
