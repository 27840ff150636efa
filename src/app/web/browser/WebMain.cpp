// The browser edition's entry: the page (web/index.html, web/mergegame.js) has fetched the art
// and fonts and passes the edition as --edition E in Module.arguments; main opens the game,
// hands the page a handle for its hook and viewport calls, and leaves the frames to the game's own
// loop of animation frames (WebGame::StartLoop), which returns from main at once.
#include <emscripten.h>

#include <string>
#include <vector>

#include "app/cli/AppError.h"
#include "app/web/browser/WebGame.h"

// clang-format off
EM_JS(void, mergegame_page_attach, (app::WebGame* game), {
  if (Module.mergegameAttach) Module.mergegameAttach(game);
});
// The handle where the page's tests and bench/idle_cpu.sh find it (Module.mergegameGame).
EM_JS(void, mergegame_page_handle, (app::WebGame* game), {
  Module.mergegameGame = game;
});
EM_JS(void, mergegame_page_failed, (const char* line), {
  if (Module.mergegameStopped) Module.mergegameStopped(UTF8ToString(line));
});
// clang-format on

// The page's calls. The returned texts stay valid until the next call of the same kind.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* mergegame_run(app::WebGame* game, const char* steps) {
  return game->RunScript(steps != nullptr ? steps : "").c_str();
}

EMSCRIPTEN_KEEPALIVE const char* mergegame_locate(app::WebGame* game, const char* target) {
  return game->Locate(target != nullptr ? target : "").c_str();
}

EMSCRIPTEN_KEEPALIVE const char* mergegame_stats(app::WebGame* game) {
  return game->StatsJson().c_str();
}

EMSCRIPTEN_KEEPALIVE void mergegame_viewport(app::WebGame* game, int width, int height,
                                             double ratio, double left, double top, double right,
                                             double bottom) {
  game->SetViewport(width, height, ratio,
                    {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                     static_cast<float>(bottom)});
}

EMSCRIPTEN_KEEPALIVE void mergegame_page_hide(app::WebGame* game, int persisted) {
  game->PageHide(persisted != 0);
}

EMSCRIPTEN_KEEPALIVE void mergegame_page_show(app::WebGame* game) {
  game->PageShow();
}

EMSCRIPTEN_KEEPALIVE void mergegame_page_frozen(app::WebGame* game, int frozen) {
  game->SetFrozen(frozen != 0);
}

EMSCRIPTEN_KEEPALIVE void mergegame_fonts_arrived(app::WebGame* game) {
  game->FontsArrived();
}

// For the page's tests and bench/idle_cpu.sh: what the loop and the renderer did (JSON).
EMSCRIPTEN_KEEPALIVE const char* mergegame_loop_counts(app::WebGame* game) {
  return game->LoopCountsJson().c_str();
}

// For the page's tests: the kept picture, or the same state drawn whole (JSON, see WebGame).
EMSCRIPTEN_KEEPALIVE const char* mergegame_picture(app::WebGame* game, int whole) {
  return game->PictureJson(whole != 0).c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    args.emplace_back(argv[i]);
  }
  // The page lives as long as the game; the game is never destroyed while it can be called.
  auto* game = new app::WebGame();
  mergegame_page_handle(game);
  app::AppError error;
  // The page must know the game before it starts, so the first frame has the viewport's size.
  mergegame_page_attach(game);
  if (!game->Start(args, error)) {
    mergegame_page_failed(error.line.c_str());
    return 1;
  }
  game->StartLoop();
  return 0;
}
