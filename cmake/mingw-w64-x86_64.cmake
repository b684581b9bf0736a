# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix),
# for Qt and for Torvane alike. The posix thread model is the one whose libstdc++ has
# std::thread. Programs built so run here under Wine, which CTest then runs them with.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(torvane_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${torvane_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${torvane_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${torvane_mingw}-windres)
set(CMAKE_AR ${torvane_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${torvane_mingw}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and packages only from the MinGW tree and the prefixes given (Qt's), never
# the host's; programs (moc, uic, rcc) from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${torvane_mingw} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TORVANE_WINE NAMES wine wine64)
if(TORVANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TORVANE_WINE})
endif()
