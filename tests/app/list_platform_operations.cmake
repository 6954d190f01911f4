# Lists the operations of the platform-services interface from its header, one
# MIRVALE_PLATFORM_OPERATION(Name) line each in the order they are declared, so that the
# test of the window's implementation covers an operation from the moment it is declared.
#   cmake -DHEADER=foundation/app_helper.h -DOUTPUT=platform_operations.inc -P list_platform_operations.cmake

file(READ "${HEADER}" text)
string(FIND "${text}" "class IPlAppHelperCallback {" start)
if(start LESS 0)
  message(FATAL_ERROR "${HEADER} declares no class IPlAppHelperCallback")
endif()
string(SUBSTRING "${text}" ${start} -1 text)
string(FIND "${text}" "\n};" end)
string(SUBSTRING "${text}" 0 ${end} text)
# Comments name operations too; only declarations count.
string(REGEX REPLACE "//[^\n]*" "" code "${text}")

string(REGEX MATCHALL "virtual[^;{}(]*\\(" declarations "${code}")
string(REGEX MATCHALL "virtual" keywords "${code}")
list(LENGTH declarations declared)
list(LENGTH keywords written)
if(NOT declared EQUAL written)
  message(FATAL_ERROR "${HEADER}: ${written} virtual declarations, of which only ${declared} could be read")
endif()

get_filename_component(header_name "${HEADER}" NAME)
set(lines "// Made by list_platform_operations.cmake from ${header_name}.\n")
set(operations 0)
foreach(declaration IN LISTS declarations)
  if(declaration MATCHES "~")
    continue()  # the destructor
  endif()
  if(NOT declaration MATCHES "([A-Za-z_][A-Za-z0-9_]*)[ \t\r\n]*\\($")
    message(FATAL_ERROR "${HEADER}: no operation name in \"${declaration}\"")
  endif()
  string(APPEND lines "MIRVALE_PLATFORM_OPERATION(${CMAKE_MATCH_1})\n")
  math(EXPR operations "${operations} + 1")
endforeach()
if(operations EQUAL 0)
  message(FATAL_ERROR "${HEADER}: no operations found")
endif()

# Written only when the list changed, so that the test recompiles only then.
file(WRITE "${OUTPUT}.new" "${lines}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
