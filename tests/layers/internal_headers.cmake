# The headers a folder of src/ keeps to itself lie in its internal/ folder:
# no other folder of src/ includes them, and none of the folder's own
# headers outside internal/ does, so that nothing above sees their names
# through its public face. Fails naming each include that breaks this.
#   cmake -DSOURCE=src -P internal_headers.cmake
get_filename_component(SOURCE ${SOURCE} ABSOLUTE)
file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*.h ${SOURCE}/*.cpp ${SOURCE}/*.mm)
set(faults "")
foreach(file ${files})
  string(REGEX MATCH "^[^/]+" folder ${file})
  file(STRINGS ${SOURCE}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/internal/")
  foreach(line ${includes})
    string(REGEX MATCH "\"([^\"]*)\"" quoted "${line}")
    set(header ${CMAKE_MATCH_1})
    string(REGEX MATCH "^[^/]+" owner ${header})
    if(NOT owner STREQUAL folder)
      string(APPEND faults "\n  ${file} includes ${header}, which ${owner}/ keeps to itself")
    elseif(file MATCHES "\\.h$" AND NOT file MATCHES "^[^/]+/internal/")
      string(APPEND faults "\n  ${file}, a header ${folder}/ offers above it, includes its internal ${header}")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "internal headers seen from outside their folder:${faults}")
endif()
