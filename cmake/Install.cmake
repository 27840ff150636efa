# The desktop edition installed the way Linux games are (`cmake --install build/release --prefix P`)
# and packed for Debian (`cpack -G DEB` in build/release):
#
#   bin/mergegame                                   the game
#   share/mergegame/assets, share/mergegame/resources
#                                                   its data, found from the binary's own place
#                                                   (src/app/cli/ResourceFolders.h)
#   share/applications/app.mergegame.<edition>.desktop   one entry per edition, with its icons in
#   share/icons/hicolor/<N>x<N>/apps/               48 to 512 px, painted from the edition's art
#   share/metainfo/app.mergegame.<edition>.metainfo.xml  AppStream, per edition
#   share/man/man6/mergegame.6.gz, share/doc/mergegame/{copyright,changelog.gz}
#
# The ids are the reverse of the editions' sites (<edition>.mergegame.app), the addresses the
# consent dialog's links point at.

include(GNUInstallDirs)

set(MERGEGAME_EDITIONS lumenta brimvale)
set(MERGEGAME_EDITION_NAME_lumenta "Lumenta")
set(MERGEGAME_EDITION_SUMMARY_lumenta "Merge sparks into stars and seeds into gardens")
set(MERGEGAME_EDITION_STORY_lumenta
    "Under Lumenta's night sky one family climbs from a spark to the Big Bang and the other from a seed to Eden.")
set(MERGEGAME_EDITION_NAME_brimvale "Brimvale")
set(MERGEGAME_EDITION_SUMMARY_brimvale "Merge tools into machines and eggs into beasts")
set(MERGEGAME_EDITION_STORY_brimvale
    "In Brimvale's country workshop one family climbs from firewood to a starship and the other from an egg to a dragon.")

set(MERGEGAME_ICON_SIZES 48 64 128 256 512)
# The size the AppStream screenshots are painted at (packaging/screenshots, target screenshots).
set(MERGEGAME_SCREENSHOT_WIDTH 720)
set(MERGEGAME_SCREENSHOT_HEIGHT 1280)

set(MERGEGAME_DEVELOPER_NAME "The mergegame developers" CACHE STRING
    "Who the AppStream files and the Debian package name as the game's maker")
set(MERGEGAME_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING
    "SPDX expression of the game's licence, for the AppStream files")
set(MERGEGAME_PACKAGE_MAINTAINER "The mergegame developers <packages@mergegame.app>" CACHE STRING
    "Maintainer field of the Debian package")

# ---- where the installed binary finds its data ----
set(MERGEGAME_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/mergegame)
file(RELATIVE_PATH MERGEGAME_DATA_FROM_BINARY ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/mergegame)
target_compile_definitions(app PRIVATE MERGEGAME_INSTALLED_DATA_DIR="${MERGEGAME_DATA_FROM_BINARY}")

# ---- what the desktop needs, made in the build folder ----
# Debian's python3-pil belongs to the system's interpreter; a python3 found earlier on PATH (a
# user's own) may not have it.
find_program(MERGEGAME_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(MERGEGAME_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(packaging_src ${CMAKE_SOURCE_DIR}/packaging)
set(packaging_outputs)
foreach(edition ${MERGEGAME_EDITIONS})
  set(APP_ID app.mergegame.${edition})
  set(EDITION ${edition})
  set(EDITION_NAME ${MERGEGAME_EDITION_NAME_${edition}})
  set(EDITION_SUMMARY ${MERGEGAME_EDITION_SUMMARY_${edition}})
  set(EDITION_STORY ${MERGEGAME_EDITION_STORY_${edition}})
  set(SITE https://${edition}.mergegame.app)
  set(SHOT_WIDTH ${MERGEGAME_SCREENSHOT_WIDTH})
  set(SHOT_HEIGHT ${MERGEGAME_SCREENSHOT_HEIGHT})
  set(DEVELOPER_NAME ${MERGEGAME_DEVELOPER_NAME})
  set(PROJECT_LICENSE ${MERGEGAME_PROJECT_LICENSE})

  configure_file(${packaging_src}/desktop.in ${MERGEGAME_PACKAGING_OUT}/${APP_ID}.desktop @ONLY)

  # The release in the AppStream file is this build's: its number is known only when building.
  set(vars ${MERGEGAME_PACKAGING_OUT}/${edition}.metainfo.cmake)
  file(CONFIGURE OUTPUT ${vars} @ONLY CONTENT [==[
set(APP_ID [=[@APP_ID@]=])
set(EDITION [=[@EDITION@]=])
set(EDITION_NAME [=[@EDITION_NAME@]=])
set(EDITION_SUMMARY [=[@EDITION_SUMMARY@]=])
set(EDITION_STORY [=[@EDITION_STORY@]=])
set(SITE [=[@SITE@]=])
set(SHOT_WIDTH [=[@SHOT_WIDTH@]=])
set(SHOT_HEIGHT [=[@SHOT_HEIGHT@]=])
set(DEVELOPER_NAME [=[@DEVELOPER_NAME@]=])
set(PROJECT_LICENSE [=[@PROJECT_LICENSE@]=])
set(PROJECT_VERSION [=[@PROJECT_VERSION@]=])
]==])
  set(metainfo ${MERGEGAME_PACKAGING_OUT}/${APP_ID}.metainfo.xml)
  add_custom_command(OUTPUT ${metainfo}
    COMMAND ${CMAKE_COMMAND} -DIN=${packaging_src}/metainfo.xml.in -DOUT=${metainfo}
            -DVARS=${vars} -DBUILD_NUMBER_FILE=${MERGEGAME_RESOURCE_DIR}/teamcitybuildnumber
            -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${packaging_src}/configure_metainfo.cmake
    DEPENDS ${packaging_src}/metainfo.xml.in ${packaging_src}/configure_metainfo.cmake ${vars}
            ${MERGEGAME_RESOURCE_DIR}/teamcitybuildnumber
    COMMENT "AppStream file of ${edition}"
    VERBATIM)

  # The icons are painted from the art this very binary exports, so they match the game.
  set(icons)
  foreach(size ${MERGEGAME_ICON_SIZES})
    list(APPEND icons ${MERGEGAME_PACKAGING_OUT}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  endforeach()
  add_custom_command(OUTPUT ${icons}
    COMMAND $<TARGET_FILE:mergegame> --edition ${edition}
            --export-art ${MERGEGAME_PACKAGING_OUT}/art/${edition}
    COMMAND ${MERGEGAME_SYSTEM_PYTHON} ${packaging_src}/make_icons.py
            ${MERGEGAME_PACKAGING_OUT}/art/${edition} ${APP_ID} ${MERGEGAME_PACKAGING_OUT}/icons
            ${MERGEGAME_ICON_SIZES}
    DEPENDS mergegame ${packaging_src}/make_icons.py
    COMMENT "Icons of ${edition}"
    VERBATIM)

  # Not part of every build: the pictures the AppStream file points at, for the editions' sites.
  add_custom_command(OUTPUT ${MERGEGAME_PACKAGING_OUT}/screenshots/${edition}/field.png
           ${MERGEGAME_PACKAGING_OUT}/screenshots/${edition}/shop.png
           ${MERGEGAME_PACKAGING_OUT}/screenshots/${edition}/menu.png
    COMMAND ${packaging_src}/screenshots/make_screenshots.sh $<TARGET_FILE:mergegame> ${edition}
            ${MERGEGAME_SCREENSHOT_WIDTH}x${MERGEGAME_SCREENSHOT_HEIGHT}
            ${MERGEGAME_PACKAGING_OUT}/screenshots/${edition}
    DEPENDS mergegame ${packaging_src}/screenshots/make_screenshots.sh
            ${packaging_src}/screenshots/field.json ${packaging_src}/screenshots/menu.json
            ${packaging_src}/screenshots/field_store.json
    COMMENT "AppStream screenshots of ${edition}"
    VERBATIM)
  list(APPEND screenshot_outputs ${MERGEGAME_PACKAGING_OUT}/screenshots/${edition}/field.png)

  list(APPEND packaging_outputs ${metainfo} ${icons})
  install(FILES ${MERGEGAME_PACKAGING_OUT}/${APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()

# Man pages are installed compressed, as Debian's are.
set(manpage ${MERGEGAME_PACKAGING_OUT}/mergegame.6.gz)
add_custom_command(OUTPUT ${manpage}
  COMMAND ${CMAKE_COMMAND} -E copy ${packaging_src}/mergegame.6 ${MERGEGAME_PACKAGING_OUT}/mergegame.6
  COMMAND gzip -9nf ${MERGEGAME_PACKAGING_OUT}/mergegame.6
  DEPENDS ${packaging_src}/mergegame.6
  COMMENT "Manual page"
  VERBATIM)
list(APPEND packaging_outputs ${manpage})

# Debian asks every package for a changelog beside its copyright.
set(changelog ${MERGEGAME_PACKAGING_OUT}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -DOUT=${MERGEGAME_PACKAGING_OUT}/changelog
          -DBUILD_NUMBER_FILE=${MERGEGAME_RESOURCE_DIR}/teamcitybuildnumber
          -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DPROJECT_VERSION=${PROJECT_VERSION}
          -DMAINTAINER=${MERGEGAME_PACKAGE_MAINTAINER} -P ${packaging_src}/write_changelog.cmake
  COMMAND gzip -9nf ${MERGEGAME_PACKAGING_OUT}/changelog
  DEPENDS ${packaging_src}/write_changelog.cmake ${MERGEGAME_RESOURCE_DIR}/teamcitybuildnumber
  COMMENT "Debian changelog"
  VERBATIM)
list(APPEND packaging_outputs ${changelog})

add_custom_target(desktop_files ALL DEPENDS ${packaging_outputs})
add_dependencies(desktop_files build_number)
add_custom_target(screenshots DEPENDS ${screenshot_outputs})

# ---- what is installed ----
install(TARGETS mergegame RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${MERGEGAME_DATA_INSTALL_DIR}/assets)
# The generated resources (the build number) live in the build folder only.
install(DIRECTORY ${MERGEGAME_RESOURCE_DIR}/ DESTINATION ${MERGEGAME_DATA_INSTALL_DIR}/resources)
install(DIRECTORY ${MERGEGAME_PACKAGING_OUT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_src}/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- the Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mergegame)
set(CPACK_PACKAGE_VENDOR ${MERGEGAME_DEVELOPER_NAME})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle merge game in two editions, Lumenta and Brimvale")
# The long description under the summary line; cpack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Chests drop onto a field of grass and ground; two equal elements merged
become the next rank, and every element on the field earns crystals, also
while the game is closed. Crystals buy new elements and field cells, coins
buy income multipliers and time warps.

Lumenta climbs from a spark to the Big Bang and from a seed to Eden;
Brimvale from firewood to a starship and from an egg to a dragon. Each
edition has its own menu entry and keeps its own progress.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MERGEGAME_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the fonts are opened by path at run time, and links
# open in the desktop's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-color-emoji")
# Noto CJK draws Japanese, Korean and Chinese; without it those languages show empty boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# The package's version carries the build number, which exists only once the game is built.
configure_file(${packaging_src}/CPackVersion.cmake.in ${MERGEGAME_PACKAGING_OUT}/CPackVersion.cmake
               @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${MERGEGAME_PACKAGING_OUT}/CPackVersion.cmake)
include(CPack)
