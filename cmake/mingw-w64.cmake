# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads, for std::thread).
# STROVIA_QT_MINGW names the Qt prefix built for MinGW (scripts/windows passes it);
# STROVIA_MINGW_DEPS the prefix of the other libraries built for MinGW (libmdb, googletest).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(STROVIA_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${STROVIA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${STROVIA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${STROVIA_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${STROVIA_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${STROVIA_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Variables a try_compile must see as well.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES STROVIA_QT_MINGW STROVIA_MINGW_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${STROVIA_MINGW_TRIPLE})
foreach(prefix ${STROVIA_QT_MINGW} ${STROVIA_MINGW_DEPS})
  list(APPEND CMAKE_FIND_ROOT_PATH ${prefix})
  list(APPEND CMAKE_PREFIX_PATH ${prefix})
endforeach()
# pkg-config sees only the libraries built for MinGW, also when the build reruns CMake itself.
if(STROVIA_MINGW_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} ${STROVIA_MINGW_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's own Qt provides moc, rcc and uic for the host.
if(NOT QT_HOST_PATH)
  set(QT_HOST_PATH /usr CACHE PATH "Host Qt prefix")
endif()

# The test runner starts test programs through Wine.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(STROVIA_WINE NAMES wine wine64)
  if(STROVIA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${STROVIA_WINE})
  endif()
endif()
