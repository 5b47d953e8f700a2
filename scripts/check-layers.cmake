# Checks which folder of src/ may include which: every library links only the folders below
# it, but all of them share the one include root, so a header of a higher folder would compile
# anywhere and the circle would show only at link time, if at all. docs/ARCHITECTURE.md draws
# the same order.
#
#   cmake -P scripts/check-layers.cmake                 checks this tree's src/
#   cmake -DSOURCE_DIR=<dir> -P scripts/check-layers.cmake   checks <dir> (a folder like src/)
#
# A folder always may include itself. A quoted include must name its folder ("data/table.h").
# Each folder's list is the list of libraries its own library links (src/<folder>/CMakeLists.txt):
# a new direction goes into both, and only downwards.
cmake_minimum_required(VERSION 3.25)

set(QD_LAYERS_base)
set(QD_LAYERS_settings base)
set(QD_LAYERS_data base)
set(QD_LAYERS_ui data base)
set(QD_LAYERS_printing data base)
set(QD_LAYERS_session base)
set(QD_LAYERS_masterdata session ui data base)
set(QD_LAYERS_reports session printing ui data base)
set(QD_LAYERS_journal masterdata reports session settings ui data base)
set(QD_LAYERS_app journal masterdata reports base)
set(QD_FOLDERS base settings data ui printing session masterdata reports journal app)

if(NOT SOURCE_DIR)
  set(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../src")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "check-layers: no folder ${SOURCE_DIR}")
endif()

# The check looks at what is on disk, not at a list, so that a file nobody listed is seen too.
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT files)
set(faults)
set(checked 0)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(file STREQUAL folder OR NOT folder IN_LIST QD_FOLDERS)
    list(APPEND faults "${file}: the file is in no known folder (${QD_FOLDERS})")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" target "${line}")
    string(REGEX MATCH "^[^/]+/" target_folder "${target}")
    string(REGEX REPLACE "/$" "" target_folder "${target_folder}")
    if(target_folder STREQUAL "")
      list(APPEND faults "${file}: \"${target}\" names no folder")
    elseif(target_folder STREQUAL folder)
      # its own folder
    elseif(NOT target_folder IN_LIST QD_LAYERS_${folder})
      list(JOIN QD_LAYERS_${folder} ", " allowed)
      list(APPEND faults "${file}: ${folder} may not include \"${target}\" (${folder} may include: ${allowed})")
    endif()
  endforeach()
  math(EXPR checked "${checked} + 1")
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "check-layers: no source file under ${SOURCE_DIR}")
endif()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "check-layers: includes against the layer order:\n  ${text}")
endif()
message(STATUS "check-layers: the includes of ${checked} files keep the layer order")
