# The engine and the game: the same sources in every build (desktop, fuzz, browser). Only where
# the running program finds its assets and resources differs, so the caller names those.
#
#   mergegame_engine_and_game(ASSET_DIR RESOURCE_DIR)
#
# MERGEGAME_DEVELOPMENT_BUILD (0 or 1) must be set. The engine links nlohmann_json alone: the
# libraries of the outside world are the platform's.
function(mergegame_engine_and_game asset_dir resource_dir)
  file(GLOB_RECURSE engine_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/engine/*.cpp)
  add_library(engine STATIC ${engine_sources})
  target_include_directories(engine PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(engine PUBLIC nlohmann_json::nlohmann_json)
  target_compile_definitions(engine PUBLIC
    MERGEGAME_VERSION="${PROJECT_VERSION}"
    MERGEGAME_DEVELOPMENT_BUILD=${MERGEGAME_DEVELOPMENT_BUILD}
    MERGEGAME_ASSET_DIR="${asset_dir}"
    MERGEGAME_RESOURCE_DIR="${resource_dir}")

  file(GLOB_RECURSE game_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/game/*.cpp)
  add_library(game STATIC ${game_sources})
  target_link_libraries(game PUBLIC engine)
endfunction()
