# The browser edition (preset "web", Emscripten): the engine, the game, the browser's platform
# pieces and the SDL-free app files, linked into game.js + game.wasm with the assets and resources
# preloaded. The page around it (build/web/) is made by scripts/build_web.sh.
#
# Debian's Emscripten has no ports (no SDL, no SQLite) and its libc++ lacks a few C++20 pieces;
# what the browser needs instead comes from Emscripten itself: WebGL, html5 input, Web Audio and
# the page's storage through small JavaScript glue.

# clang's view of a forward "class" for a "struct"; only the Microsoft ABI cares.
add_compile_options(-Wno-mismatched-tags)

set(MERGEGAME_DEVELOPMENT_BUILD 0)
set(MERGEGAME_RESOURCE_DIR ${CMAKE_BINARY_DIR}/resources)
add_custom_target(build_number ALL
  COMMAND ${CMAKE_COMMAND} -DOUT=${MERGEGAME_RESOURCE_DIR}/teamcitybuildnumber
          -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/scripts/build_number.cmake
  BYPRODUCTS ${MERGEGAME_RESOURCE_DIR}/teamcitybuildnumber
  COMMENT "Build number")

# nlohmann/json is header-only: Debian's copy is used through a folder that holds just it, so the
# host's other headers in /usr/include never shadow Emscripten's own.
find_path(MERGEGAME_NLOHMANN_ROOT nlohmann/json.hpp
  PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(MERGEGAME_WEB_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${MERGEGAME_WEB_INCLUDE})
file(CREATE_LINK ${MERGEGAME_NLOHMANN_ROOT}/nlohmann ${MERGEGAME_WEB_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${MERGEGAME_WEB_INCLUDE})

add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# ---- engine and game; the preloaded files sit in the page's file system at /assets and
# /resources ----
mergegame_engine_and_game(/assets /resources)
add_dependencies(engine build_number)

# ---- platform: the browser's pieces and the platform files that need no SDL ----
file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS
  src/platform/web/*.cpp
  src/platform/web/browser/*.cpp
  src/platform/ads/*.cpp
  src/platform/art/AtlasArt.cpp
  src/platform/art/ArtMath.cpp
  src/platform/art/Palette.cpp
  src/platform/audio/SoundBank.cpp
  src/platform/audio/Synth.cpp
  src/platform/services/JsonLineAnalyticsSink.cpp)
add_library(platform STATIC ${PLATFORM_SOURCES})
target_link_libraries(platform PUBLIC engine)

# ---- app: the scenes, the session, the driver's script runner and the page's main ----
# Not the desktop loop (src/app/desktop), nor what only the desktop binary runs: its main, the
# command-line runs, the headless loop, the data-folder lock, the art export (done by the desktop
# binary at build time) and the store commands on files.
file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp src/app/cli/*.cpp src/app/driver/*.cpp
     src/app/scenes/*.cpp src/app/web/*.cpp src/app/web/browser/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/app/web/browser/WebMain\\.cpp$")
list(FILTER APP_SOURCES EXCLUDE REGEX
  ".*/app/(main|cli/Launcher|driver/HeadlessRunner|cli/ArtExport|cli/DataFolderLock|cli/StoreCommands)\\.cpp$")
add_library(app STATIC ${APP_SOURCES})
target_link_libraries(app PUBLIC game platform)

# ---- the page's module ----
set(MERGEGAME_WEB_OUT ${CMAKE_BINARY_DIR}/page)
add_executable(game_page ${CMAKE_SOURCE_DIR}/src/app/web/browser/WebMain.cpp)
target_link_libraries(game_page PRIVATE app)
set_target_properties(game_page PROPERTIES
  OUTPUT_NAME game SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${MERGEGAME_WEB_OUT})
target_link_options(game_page PRIVATE
  -O2
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sMAX_WEBGL_VERSION=2
  -sMIN_WEBGL_VERSION=1
  # main() returns after starting the animation-frame loop; the runtime stays.
  -sEXIT_RUNTIME=0
  # Emscripten's fetch for the game's web requests, without its IndexedDB cache: answers are
  # never kept, and the cache would open a database at every start.
  -sFETCH=1
  -sFETCH_SUPPORT_INDEXEDDB=0
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','FS','UTF8ToString','stringToUTF8','lengthBytesUTF8','addRunDependency','removeRunDependency']"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${MERGEGAME_RESOURCE_DIR}@/resources")
add_dependencies(game_page build_number)
