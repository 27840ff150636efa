# Writes the Debian changelog of this build (OUT, uncompressed): one entry for the version with
# its build number (BUILD_NUMBER_FILE), naming the commit it was built from and dated by it.
file(READ ${BUILD_NUMBER_FILE} build_number)
string(STRIP "${build_number}" build_number)
execute_process(COMMAND git log -1 --format=%h%n%aD
  WORKING_DIRECTORY ${SOURCE_DIR}
  OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE rc ERROR_QUIET)
if(rc EQUAL 0 AND head MATCHES "^([0-9a-f]+)\n(.+)$")
  set(change "Built from commit ${CMAKE_MATCH_1}.")
  set(date "${CMAKE_MATCH_2}")
else()
  set(change "Built outside a checkout.")
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
file(WRITE ${OUT} "mergegame (${PROJECT_VERSION}.${build_number}) unstable; urgency=medium

  * ${change}

 -- ${MAINTAINER}  ${date}
")
