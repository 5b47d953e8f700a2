# Checks that every source, header and test file on disk is built: the CMake files list their
# files by name, so a file nobody added to a list would be code that never compiles or a test
# that never runs, and nothing else would say so.
#
#   cmake -DLISTED=<file> -DFOLDERS=<dir;dir> [-DSKIP=<dir;dir>] -P scripts/check-listed.cmake
#
# LISTED holds the absolute paths the targets list, one a line (the build writes it as
# listed-sources.txt). FOLDERS are searched for .cpp and .h files; SKIP folders are left out.
cmake_minimum_required(VERSION 3.25)

if(NOT LISTED OR NOT EXISTS "${LISTED}")
  message(FATAL_ERROR "check-listed: no list of the targets' files (LISTED=${LISTED})")
endif()
file(STRINGS "${LISTED}" listed)

set(missing)
set(checked 0)
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE files "${folder}/*.cpp" "${folder}/*.h")
  list(SORT files)
  foreach(file IN LISTS files)
    set(skipped FALSE)
    foreach(skip IN LISTS SKIP)
      string(FIND "${file}" "${skip}/" at)
      if(at EQUAL 0)
        set(skipped TRUE)
      endif()
    endforeach()
    if(skipped)
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    if(NOT file IN_LIST listed)
      list(APPEND missing "${file}")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "check-listed: no file found in ${FOLDERS}")
endif()
if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "check-listed: files that no target lists:\n  ${text}")
endif()
message(STATUS "check-listed: all ${checked} files are listed")
