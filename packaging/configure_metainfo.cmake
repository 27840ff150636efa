# Writes an edition's AppStream file: IN configured with the edition's texts (VARS) and this
# build's release, the version with its build number (BUILD_NUMBER_FILE) dated by the commit it
# was built from (SOURCE_DATE_EPOCH when the build server sets one, today outside a checkout).
include(${VARS})
file(READ ${BUILD_NUMBER_FILE} build_number)
string(STRIP "${build_number}" build_number)
set(RELEASE_VERSION "${PROJECT_VERSION}.${build_number}")
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  string(TIMESTAMP RELEASE_DATE "%Y-%m-%d" UTC)
else()
  execute_process(COMMAND git log -1 --format=%cs
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0 OR NOT RELEASE_DATE MATCHES "^[0-9]+-[0-9]+-[0-9]+$")
    string(TIMESTAMP RELEASE_DATE "%Y-%m-%d" UTC)
  endif()
endif()
configure_file(${IN} ${OUT} @ONLY)
