#include "app/desktop/DesktopRunner.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>

#include "app/GameSession.h"
#include "app/desktop/ScriptKeyEvents.h"
#include "app/desktop/SoftwareRasteriser.h"
#include "engine/core/App.h"
#include "engine/core/FramePacing.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "platform/art/ArtLibrary.h"
#include "platform/render/SdlRenderer.h"

namespace app {

namespace {

constexpr int kDefaultFrameRate = 60;
constexpr Uint32 kMinimisedWaitMs = 250;
constexpr float kMinDpi = 72.0f;
constexpr float kMaxDpi = 640.0f;
// A frame never advances the game by more than this, so a stall does not make it leap ahead;
// above the idle wait (engine::FramePacing::kIdleCap), so sleeping loses no game time.
constexpr float kMaxStep = 0.5f;
// How much of the window must lie on a display for a remembered place to be used.
constexpr int kVisibleMargin = 48;

}  // namespace

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow() {
  SavePlacement();
  // Textures go before their renderer, the renderer before its window.
  drawer_.reset();
  if (renderer_ != nullptr) {
    SDL_DestroyRenderer(renderer_);
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
  }
  router_.CloseControllers();
  if (controllersStarted_) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void DesktopWindow::PlaceOnScreen(WindowPlacement& placement) const {
  if (!placement.x || !placement.y) {
    return;
  }
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) != 0) {
      continue;
    }
    const SDL_Point corner{*placement.x + kVisibleMargin, *placement.y + kVisibleMargin};
    if (SDL_PointInRect(&corner, &bounds)) {
      return;
    }
  }
  // The display it was on is gone: centre it instead.
  placement.x.reset();
  placement.y.reset();
}

bool DesktopWindow::Open(const DesktopOptions& options, AppError& error) {
  // The Android back key comes as SDLK_AC_BACK instead of closing the app; touches arrive as the
  // left mouse button, and the mouse does not pretend to be a touch.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#if defined(__linux__) && !defined(__ANDROID__)
  // Asking the window systems that are not there only adds their complaints to ours.
  if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
      SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    error = {"window: there is no display to open a window on (set DISPLAY, or use --headless)",
             false};
    return false;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = {std::string("window: cannot open a window (") + SDL_GetError() +
                 "); use --headless to run without one",
             false};
    return false;
  }
  videoStarted_ = true;
  // Controllers are a bonus: without them the keyboard and the pointer still play.
  controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Without a display SDL falls back to a window nobody can see; that is only wanted when asked
  // for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    error = {"window: there is no display to open a window on (set DISPLAY, or use --headless)",
             false};
    return false;
  }

  WindowPlacement placement;
  if (!options.dataDir.empty()) {
    placementPath_ = options.dataDir + "/" + WindowPlacement::kFileName;
    placement = WindowPlacement::Load(placementPath_);
  }
  if (options.width && options.height) {
    placement.width = *options.width;
    placement.height = *options.height;
  }
  PlaceOnScreen(placement);
  const int x = placement.x ? *placement.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = placement.y ? *placement.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  window_ = SDL_CreateWindow(options.title.c_str(), x, y, placement.width, placement.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error = {std::string("window: cannot open a window (") + SDL_GetError() + ")", false};
    return false;
  }
  const char* renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (renderDriver != nullptr && SDL_strcasecmp(renderDriver, "software") == 0) {
    PresentSoftwareFramesDirectly();
  }
  if (renderDriver == nullptr && !GpuDevicePresent()) {
    // No GPU device at all: OpenGL could only be a CPU rasteriser, so it is not even loaded
    // (the software renderer draws the same frames; see GpuDevicePresent).
    engine::Log::Info("window: no GPU device here; drawing with the software renderer");
    PresentSoftwareFramesDirectly();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  } else {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (renderer_ != nullptr && renderDriver == nullptr) {
    // Without a GPU, "accelerated" OpenGL is a rasteriser on the CPU; SDL's software renderer
    // draws the same frames for a fraction of its cost. A renderer named in SDL_RENDER_DRIVER
    // is kept whatever it is.
    const std::string gl(GlRendererText(renderer_));
    if (IsSoftwareRasteriser(gl)) {
      engine::Log::Info("window: OpenGL here draws on the CPU (" + gl +
                        "); drawing with the software renderer instead");
      SDL_DestroyRenderer(renderer_);
      PresentSoftwareFramesDirectly();
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (renderer_ == nullptr) {
    // No GPU (a remote or virtual display): draw in software; the loop paces itself then.
    PresentSoftwareFramesDirectly();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    error = {std::string("window: cannot draw in the window (") + SDL_GetError() + ")", false};
    return false;
  }
  UpdateScreenSize();
  return true;
}

void DesktopWindow::PresentSoftwareFramesDirectly() {
  // Left to itself SDL shows a software-drawn window through a second, OpenGL renderer, which
  // on a machine without a GPU is itself a software rasteriser with a thread pool: each frame
  // would be drawn twice. The window system's own image path (shared memory on X11) is far
  // cheaper. An explicit SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

void DesktopWindow::UpdateScreenSize() {
  int pointsWidth = 0;
  int pointsHeight = 0;
  SDL_GetWindowSize(window_, &pointsWidth, &pointsHeight);
  if (SDL_GetRendererOutputSize(renderer_, &pixelWidth_, &pixelHeight_) != 0) {
    pixelWidth_ = pointsWidth;
    pixelHeight_ = pointsHeight;
  }
  router_.SetWindowSize(pointsWidth, pointsHeight, pixelWidth_, pixelHeight_);
  float horizontal = 0.0f;
  dpi_ = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), nullptr, &horizontal, nullptr) == 0 &&
      pointsWidth > 0) {
    // The display reports points; the game counts pixels of the drawable.
    const float pixelsPerPoint = static_cast<float>(pixelWidth_) / static_cast<float>(pointsWidth);
    const float dpi = horizontal * pixelsPerPoint;
    dpi_ = dpi >= kMinDpi && dpi <= kMaxDpi ? dpi : 0.0f;
  }
  if (session_ != nullptr) {
    session_->screen().SetSize(pixelWidth_, pixelHeight_);
    session_->screen().SetDpi(dpi_);
  }
}

void DesktopWindow::Attach(GameSession& session) {
  session_ = &session;
  drawer_ =
      std::make_unique<platform::SdlRenderer>(renderer_, session.artLibrary(), session.fonts());
  session.app().SetRenderHook([this] {
    const engine::Scene* scene = session_->app().scenes().active();
    if (scene == nullptr) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_RenderPresent(renderer_);
      return;
    }
    presented_ = drawer_->RenderIfChanged(*scene, engine::Camera::Main(*scene), session_->screen());
  });
  UpdateScreenSize();
  frameStart_ = std::chrono::steady_clock::now();
}

bool DesktopWindow::PumpEvents() {
  engine::App& app = session_->app();
  SDL_Event event;
  auto handle = [&](const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED && drawer_) {
      // What was on the window is gone; the next frame is drawn even though nothing changed.
      drawer_->Invalidate();
    }
    switch (router_.Handle(e, session_->input(), app)) {
      case SdlEventRouter::Outcome::Quit:
        app.Quit();
        return false;
      case SdlEventRouter::Outcome::Resized:
        UpdateScreenSize();
        break;
      case SdlEventRouter::Outcome::None:
        break;
    }
    return true;
  };
  // A minimised or hidden game does not run; it waits for the window to come back.
  while (router_.suspended()) {
    if (SDL_WaitEventTimeout(&event, kMinimisedWaitMs) && !handle(event)) {
      return false;
    }
  }
  while (SDL_PollEvent(&event)) {
    if (!handle(event)) {
      return false;
    }
  }
  return true;
}

void DesktopWindow::Pace() {
  using Clock = std::chrono::steady_clock;
  const int rate = session_->app().time().targetFrameRate > 0
                       ? session_->app().time().targetFrameRate
                       : kDefaultFrameRate;
  const Clock::duration frame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  const Clock::time_point next = frameStart_ + frame;
  const Clock::time_point now = Clock::now();
  if (now < next) {
    // Vsync usually took the time already; where it did not, sleep the rest.
    std::this_thread::sleep_until(next);
    frameStart_ = next;
  } else {
    frameStart_ = now;
  }
}

void DesktopWindow::WaitForNextFrame() {
  using Clock = std::chrono::steady_clock;
  const engine::FramePacing pacing = engine::FramePacing::After(
      session_->app(), presented_, drawer_ ? drawer_->tileFramesPerSecond() : 0.0f);
  const Clock::time_point due =
      frameStart_ + std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(pacing.SecondsToNextFrame()));
  // Sleeps in the event queue, so a touch or a key wakes the game at once.
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
    if (left <= 0 || SDL_WaitEventTimeout(nullptr, static_cast<int>(left)) != 0) {
      return;
    }
  }
}

bool DesktopWindow::Run(AppError& error) {
  using Clock = std::chrono::steady_clock;
  engine::App& app = session_->app();
  Clock::time_point last = Clock::now();
  while (!app.quitRequested()) {
    if (!PumpEvents()) {
      break;
    }
    const Clock::time_point now = Clock::now();
    // Coming back from a stall or from being minimised does not make the game leap ahead.
    const float elapsed =
        std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, kMaxStep);
    last = now;
    frameStart_ = now;
    presented_ = false;
    app.Step(elapsed);
    if (session_->failure()) {
      error = *session_->failure();
      return false;
    }
    WaitForNextFrame();
  }
  return true;
}

bool DesktopWindow::RunFrame() {
  if (!PumpEvents()) {
    return false;
  }
  session_->app().Step(ScriptRunner::kStep);
  Pace();
  return true;
}

namespace {

// Into the window's own event queue, read by the next frame's PumpEvents like a real key's.
bool Push(SDL_Event e, std::string& reason) {
  if (SDL_PushEvent(&e) < 0) {
    reason = std::string("SDL refused the event: ") + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace

bool DesktopWindow::DeliverKey(const ScriptStep::Key& key, bool down, std::string& reason) {
  return Push(ScriptKeyEvent(key, down), reason);
}

bool DesktopWindow::DeliverPad(const ScriptStep::Pad& pad, bool down, std::string& reason) {
  return Push(ScriptPadEvent(pad, down), reason);
}

void DesktopWindow::SavePlacement() {
  if (window_ == nullptr || placementPath_.empty() || placementSaved_) {
    return;
  }
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if ((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0) {
    // Only an ordinary window's size is worth coming back to.
    return;
  }
  WindowPlacement placement;
  SDL_GetWindowSize(window_, &placement.width, &placement.height);
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  placement.x = x;
  placement.y = y;
  placementSaved_ = placement.Save(placementPath_);
}

}  // namespace app
