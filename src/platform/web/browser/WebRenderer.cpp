/*
 * Draws a scene through one surface, WebGL or the canvas's 2D context, settled once in Create.
 * RenderIfChanged turns the scene into a draw list, digests it, returns early when the digest is
 * the one last presented, and otherwise works out the damaged regions for Draw, which batches and
 * submits them. Render skips those tests and draws everything. Both share the draw list, the
 * output size and hasPresented_, which says the canvas still holds the picture of
 * presentedDigest_; whatever spoils that picture must clear it. Nothing is drawn while the output
 * size is zero.
 */
#include "platform/web/browser/WebRenderer.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDigest.h"
#include "engine/render/Screen.h"
#include "engine/render/TextPlacement.h"
#include "engine/ui/Text.h"
#include "platform/art/AtlasArt.h"
#include "platform/web/browser/CanvasSurface.h"

namespace {

// The browser's WebGL renderer, asked of a throwaway canvas whose context is given back at once:
// its name into out (size bytes); 0 when the browser has no WebGL.
// clang-format off
EM_JS(int, mergegame_webgl_renderer, (char* out, int size), {
  var canvas = document.createElement("canvas");
  canvas.width = 1;
  canvas.height = 1;
  var gl = canvas.getContext("webgl");
  if (!gl) {
    return 0;
  }
  var info = gl.getExtension("WEBGL_debug_renderer_info");
  var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "");
  var lose = gl.getExtension("WEBGL_lose_context");
  if (lose) {
    // Browsers cap the number of live contexts, so this one is released now rather than whenever
    // the canvas is garbage collected.
    lose.loseContext();
  }
  stringToUTF8(name, out, size);
  return 1;
});
// clang-format on

}  // namespace

namespace platform {

// True also when there is no WebGL at all, so that Auto falls to the 2D context in both cases.
bool WebRenderer::WebGlIsSoftware(std::string& renderer) {
  char name[256] = {0};
  if (mergegame_webgl_renderer(name, sizeof name) == 0) {
    renderer = "none";
    return true;
  }
  renderer = name;
  // A case-sensitive search anywhere in the name: "llvmpipe (256 bits)" counts as software.
  for (const char* cpu : {"SwiftShader", "llvmpipe", "softpipe", "Software", "Basic Render"}) {
    if (renderer.find(cpu) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// On failure the reason is both logged and left in `error`. The renderer keeps a plain pointer to
// the art, so the art must outlive it.
std::unique_ptr<WebRenderer> WebRenderer::Create(GameArt& art, const char* canvasSelector,
                                                 const Options& options, std::string& error) {
  std::unique_ptr<WebRenderer> renderer(new WebRenderer());
  renderer->art_ = dynamic_cast<const AtlasArt*>(&art);
  if (renderer->art_ == nullptr) {
    error = "render: the browser draws only the exported atlas's art";
    engine::Log::Error(error);
    return nullptr;
  }
  Drawing drawing = options.drawing;
  if (drawing == Drawing::Auto) {
    std::string name;
    drawing = WebGlIsSoftware(name) ? Drawing::Canvas : Drawing::WebGl;
    engine::Log::Info("render: WebGL here is \"" + name + "\"; drawing with " +
                      (drawing == Drawing::Canvas ? "the canvas's 2D context" : "WebGL"));
  }
  if (drawing == Drawing::WebGl) {
    std::unique_ptr<WebGlSurface> gl =
        WebGlSurface::Create(*renderer->art_, canvasSelector, options.picture, error);
    if (gl) {
      // A borrowed pointer to the object surface_ owns, taken before the move empties `gl`. It
      // stays null for the 2D context, which SetOutputSize tests.
      renderer->gl_ = gl.get();
      renderer->surface_ = std::move(gl);
    }
  } else {
    // The 2D surface knows only kept or not kept, so DrawingBuffer and Framebuffer mean the same
    // here.
    renderer->surface_ = CanvasSurface::Create(
        *renderer->art_, canvasSelector, options.picture != WebGlSurface::Picture::Whole, error);
  }
  // Reached with `error` filled by whichever surface was tried; a failed WebGL surface is not
  // replaced by a 2D one.
  if (!renderer->surface_) {
    engine::Log::Error(error);
    return nullptr;
  }
  return renderer;
}

WebRenderer::~WebRenderer() = default;

// A remade surface has lost its pixels, so the next frame may neither be skipped nor drawn in
// part.
bool WebRenderer::Usable() {
  bool remade = false;
  if (!surface_->Usable(remade)) {
    return false;
  }
  if (remade) {
    hasPresented_ = false;
    ++stats_.restored;
  }
  return true;
}

void WebRenderer::RedrawTexts() {
  // A lost context has no labels to forget: the restored one starts with an empty page.
  if (Usable()) {
    surface_->texts().Redraw();
  }
  Invalidate();
}

void WebRenderer::SetOutputSize(int width, int height) {
  int w = width;
  int h = height;
  if (gl_ != nullptr) {
    // The browser may hold a canvas's buffer smaller than asked (past its largest one).
    gl_->BufferSize(w, h);
  }
  // An unchanged size leaves the kept picture alone; a new one empties the canvas, so the next
  // frame must be drawn whole.
  if (w != outputWidth_ || h != outputHeight_) {
    outputWidth_ = w;
    outputHeight_ = h;
    surface_->Resize(w, h);
    hasPresented_ = false;
  }
}

// The output pixels item i covers, asked for while damage_ compares frames. It reads map_, which
// must already be set for this frame. Only UI texts with a positive raster size are measured from
// the texts' page; other items pass no measured size.
engine::PixelRect WebRenderer::OutputBox(size_t i, const engine::Rect& view, float pixelsPerUnit) {
  const engine::DrawItem& item = list_.items[i];
  // The list holds world items first: with uiBegin at 5, items 0 to 4 are world and item 5 is the
  // first of the UI.
  const bool world = i < list_.uiBegin;
  engine::Vector2 size{};
  const WebTextEntry* e = nullptr;
  if (!world && item.kind == engine::DrawKind::Text && item.source != nullptr) {
    const engine::TextRaster raster = engine::RasterOf(item, map_.scaleY);
    if (raster.size > 0) {
      e = surface_->texts().Text(static_cast<const engine::Text*>(item.source)->text(), raster);
    }
    if (e != nullptr) {
      size = {static_cast<float>(e->width), static_cast<float>(e->height)};
    }
  }
  return engine::ItemOutputBox(item, world, view, pixelsPerUnit, map_, e ? &size : nullptr);
}

void WebRenderer::Render(const engine::Scene& scene, const engine::Camera* camera,
                         const engine::Screen& screen) {
  if (!Usable()) {
    return;
  }
  engine::BuildDrawList(scene, list_);
  engine::DropCoveredItems(list_, screen.width(), screen.height());
  // Over whatever is in the canvas: the kept picture is no longer known.
  hasPresented_ = false;
  damage_.Forget();
  // Null damage means the whole output is drawn.
  Draw(camera, screen, nullptr);
}

bool WebRenderer::RenderIfChanged(const engine::Scene& scene, const engine::Camera* camera,
                                  const engine::Screen& screen) {
  engine::BuildDrawList(scene, list_);
  engine::DropCoveredItems(list_, screen.width(), screen.height());
  // Must match the fallback in Draw, since the digest has to cover the colour the frame is really
  // cleared with.
  const engine::Color clear = camera ? camera->backgroundColor : engine::Color::Hex(0x1E2A38);
  engine::Rect view{};
  float ppu = 1.0f;
  if (camera != nullptr) {
    view = camera->ViewRect(screen);
    // Pixels per world unit: a screen 720 high over a view 10 high gives 72. Without a camera it
    // stays 1.
    ppu = static_cast<float>(screen.height()) / view.height;
  }
  const std::span<const engine::DrawItem> items{list_.items};
  digests_.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    // Used twice: mixed into the frame's digest, then compared item by item to find the damage.
    digests_[i] = engine::FrameDigest::OfItem(items[i]);
  }
  const std::span<const uint64_t> digests{digests_};
  uint64_t digest =
      engine::FrameDigest::OfFrame(digests.first(list_.uiBegin), digests.subspan(list_.uiBegin),
                                   view, screen.width(), screen.height(), clear);
  // Packs both sizes into one value, width in the high half, so 800x600 and 600x800 differ. A
  // resized output thus never passes for the same frame.
  digest = engine::FrameDigest::Mix(
      digest, static_cast<uint64_t>(outputWidth_) << 32 | static_cast<uint32_t>(outputHeight_));
  // Settled before the surface is asked anything: an unchanged frame costs it nothing.
  if (hasPresented_ && digest == presentedDigest_) {
    ++stats_.skipped;
    return false;
  }
  // presentedDigest_ is left as it was, so a frame refused here is tried again at the next call.
  if (!Usable() || outputWidth_ <= 0 || outputHeight_ <= 0 || screen.width() <= 0 ||
      screen.height() <= 0) {
    return false;
  }
  // Set before Compare, whose boxes are computed through it.
  map_ = engine::OutputMap::Of(screen.width(), screen.height(), static_cast<float>(outputWidth_),
                               static_cast<float>(outputHeight_));
  bool partial = false;
  const engine::FrameDamage* damage = nullptr;
  if (surface_->keepsPicture()) {
    // Usable may just have cleared the flag. Damage measured against a picture that is gone would
    // leave unpainted areas around the redrawn regions.
    if (!hasPresented_) {
      damage_.Forget();
    }
    ItemBoxes boxes(*this, view, ppu);
    const uint64_t key = engine::FrameDamage::KeyOf(camera != nullptr, view, clear, map_,
                                                    screen.width(), screen.height());
    partial = damage_.Compare(digests, key, outputWidth_, outputHeight_, boxes);
    damage = &damage_;
  }
  Draw(camera, screen, damage);
  // Only after Draw has submitted the frame, so that later comparisons start from what is on the
  // canvas.
  if (damage != nullptr) {
    damage_.Presented();
  }
  presentedDigest_ = digest;
  hasPresented_ = true;
  ++stats_.presented;
  stats_.partial += partial ? 1 : 0;
  return true;
}

void WebRenderer::Draw(const engine::Camera* camera, const engine::Screen& screen,
                       const engine::FrameDamage* damage) {
  const int width = outputWidth_;
  const int height = outputHeight_;
  // Render makes no size check of its own and relies on this one.
  if (width <= 0 || height <= 0 || screen.width() <= 0 || screen.height() <= 0) {
    return;
  }
  const engine::Color clear = camera ? camera->backgroundColor : engine::Color::Hex(0x1E2A38);
  engine::Rect view{};
  float ppu = 1.0f;
  if (camera != nullptr) {
    view = camera->ViewRect(screen);
    ppu = static_cast<float>(screen.height()) / view.height;
  }
  batch_.Build(list_, camera ? &view : nullptr, ppu, screen, static_cast<float>(width),
               static_cast<float>(height), art_, surface_->textures(), surface_->texts(), damage);
  surface_->Submit(batch_, clear, width, height);
  stats_.drawn = batch_.stats().drawn;
  stats_.culled = batch_.stats().culled;
  stats_.drawCalls = surface_->lastCalls();
  stats_.drawCallsTotal += static_cast<size_t>(stats_.drawCalls);
  // Without damage the frame counts as one region of the full output: 800x600 is 480000 pixels,
  // widened before multiplying to avoid overflow.
  stats_.regions = damage != nullptr ? static_cast<int>(damage->regions().size()) : 1;
  stats_.redrawnPixels = damage != nullptr
                             ? damage->area()
                             : static_cast<int64_t>(width) * static_cast<int64_t>(height);
  stats_.textsRendered = surface_->texts().rendered();
}

// Works only after RenderIfChanged has presented a frame, as Render leaves hasPresented_ false. A
// context just remade is refused too, its pixels being gone. On these refusals the outputs are
// untouched.
bool WebRenderer::ReadPicture(std::vector<uint8_t>& rgba, int& width, int& height) {
  bool remade = false;
  if (!hasPresented_ || !surface_->Usable(remade) || remade) {
    return false;
  }
  width = outputWidth_;
  height = outputHeight_;
  return surface_->Read(rgba, width, height);
}

}  // namespace platform
