# The shipped 32-bit program: the same cross build with the win32 thread model
# of MinGW-w64, whose runtime uses the system's own locks and imports none of
# the thread-control calls (SuspendThread, GetThreadContext, SetThreadContext)
# of the posix model's runtime. The program starts no threads.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
