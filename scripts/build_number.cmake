# Writes the build number into OUT: $BUILD_NUMBER when the build server sets it, otherwise the
# number of commits on the checked-out branch, otherwise 0.
if(DEFINED ENV{BUILD_NUMBER} AND NOT "$ENV{BUILD_NUMBER}" STREQUAL "")
  set(number "$ENV{BUILD_NUMBER}")
else()
  execute_process(COMMAND git rev-list --count HEAD
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE number OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0 OR number STREQUAL "")
    set(number 0)
  endif()
endif()
set(tmp "${OUT}.tmp")
file(WRITE "${tmp}" "${number}")
file(COPY_FILE "${tmp}" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${tmp}")
