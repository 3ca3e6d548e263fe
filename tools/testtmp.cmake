# The test suite's temporary folder, every test's TMPDIR: MODE=make empties it before the tests,
# MODE=check removes it after them and fails, naming them, when the tests left anything in it.
# Usage: cmake -DFOLDER=<folder> -DMODE=make|check -P tools/testtmp.cmake
if(NOT FOLDER)
  message(FATAL_ERROR "FOLDER is not given")
endif()
if(MODE STREQUAL "make")
  file(REMOVE_RECURSE "${FOLDER}")
  file(MAKE_DIRECTORY "${FOLDER}")
elseif(MODE STREQUAL "check")
  file(GLOB left LIST_DIRECTORIES true RELATIVE "${FOLDER}" "${FOLDER}/*")
  file(REMOVE_RECURSE "${FOLDER}")
  if(left)
    list(JOIN left " " names)
    message(FATAL_ERROR "the tests left in their temporary folder: ${names}")
  endif()
else()
  message(FATAL_ERROR "MODE must be make or check")
endif()
