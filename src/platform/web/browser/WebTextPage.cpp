#include "platform/web/browser/WebTextPage.h"

#include <GLES2/gl2.h>
#include <emscripten.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"

namespace {

// Rasterises one text with the page's canvas 2D text into the page's scratch canvas
// (Module.mergegameTextCanvas), with a clear pixel all round, and gives the text's own size in
// out[0..1]; 0 when it cannot. The lines are placed with DejaVu Sans's own metrics (units per em
// 2048, ascender 1901, line height 2384), rounded up as SDL_ttf rounds them, so a label is as
// tall and its baseline where the desktop puts them.
// clang-format off
EM_JS(int, mergegame_text_raster, (const char* utf8, int size, int align, int underline, int* out), {
  var text = UTF8ToString(utf8);
  var canvas = Module.mergegameTextCanvas;
  if (!canvas) {
    canvas = Module.mergegameTextCanvas = document.createElement("canvas");
  }
  var ctx = canvas.getContext("2d");
  if (!ctx) {
    return 0;
  }
  // The page's faces, DejaVu first and then the language's (web/mergegame.js); a text with
  // Chinese, Japanese or Korean characters tells the page, which may fetch a face for them.
  if (Module.mergegameSawText) Module.mergegameSawText(text);
  var font = size + "px " + (Module.mergegameFontFamilies || "\"MergeGame Sans\"");
  ctx.font = font;
  // Glyphs advance by whole pixels, as the desktop's hinted glyphs do: each character's width
  // rounded, without kerning (kept per size, measured once).
  var tables = Module.mergegameAdvances || (Module.mergegameAdvances = {});
  var table = tables[font] || (tables[font] = {});
  var advance = function(ch) {
    var a = table[ch];
    if (a == undefined) {
      a = table[ch] = Math.round(ctx.measureText(ch).width);
    }
    return a;
  };
  var widthOf = function(s) {
    var chars = Array.from(s);
    var w = 0;
    for (var c = 0; c < chars.length; ++c) {
      w += advance(chars[c]);
    }
    return w;
  };
  // The lines are laid out already (engine::FitText): they break only where they end.
  var lines = text.split("\n");
  var ascent = Math.ceil(size * 1901 / 2048);
  var lineHeight = Math.ceil(size * 2384 / 2048);
  var widths = [];
  var width = 0;
  for (var i = 0; i < lines.length; ++i) {
    widths.push(widthOf(lines[i]));
    width = Math.max(width, widths[i]);
  }
  width = Math.max(1, width);
  var height = Math.max(1, lineHeight * lines.length);
  canvas.width = width + 2;
  canvas.height = height + 2;
  ctx.font = font;  // a resized canvas forgets its state
  ctx.clearRect(0, 0, width + 2, height + 2);
  ctx.fillStyle = "#ffffff";
  ctx.textBaseline = "alphabetic";
  ctx.textAlign = "left";
  for (var j = 0; j < lines.length; ++j) {
    var x = 1 + (align == 0 ? 0 : align == 1 ? Math.floor((width - widths[j]) / 2) : width - widths[j]);
    var left = x;
    var glyphs = Array.from(lines[j]);
    for (var g = 0; g < glyphs.length; ++g) {
      ctx.fillText(glyphs[g], x, 1 + j * lineHeight + ascent);
      x += advance(glyphs[g]);
    }
    if (underline) {
      // Under the baseline, inside the line's descent: DejaVu's underline position and thickness.
      ctx.fillRect(left, 1 + j * lineHeight + ascent + Math.round(size * 0.085),
                   widths[j], Math.max(1, Math.round(size * 0.07)));
    }
  }
  HEAP32[out >> 2] = width;
  HEAP32[(out >> 2) + 1] = height;
  return 1;
});

// The width of one line as the raster above sets it: each character's advance rounded, in the
// page's faces, measured once per size and character.
EM_JS(int, mergegame_text_width, (const char* utf8, int size), {
  var canvas = Module.mergegameTextCanvas;
  if (!canvas) {
    canvas = Module.mergegameTextCanvas = document.createElement("canvas");
  }
  var ctx = canvas.getContext("2d");
  if (!ctx) {
    return 0;
  }
  var font = size + "px " + (Module.mergegameFontFamilies || "\"MergeGame Sans\"");
  var tables = Module.mergegameAdvances || (Module.mergegameAdvances = {});
  var table = tables[font] || (tables[font] = {});
  var chars = Array.from(UTF8ToString(utf8));
  var w = 0;
  for (var c = 0; c < chars.length; ++c) {
    var a = table[chars[c]];
    if (a == undefined) {
      ctx.font = font;
      a = table[chars[c]] = Math.round(ctx.measureText(chars[c]).width);
    }
    w += a;
  }
  return w;
});

// Copies the scratch canvas into the page's texture (its name in Emscripten's GL table) with its
// top-left corner at texel (x, y), premultiplied, as the renderer blends.
EM_JS(void, mergegame_text_upload, (int texture, int x, int y), {
  var canvas = Module.mergegameTextCanvas;
  if (!canvas || typeof GLctx == "undefined" || !GLctx || !GL.textures[texture]) {
    return;
  }
  var gl = GLctx;
  gl.bindTexture(gl.TEXTURE_2D, GL.textures[texture]);
  gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
  gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, gl.RGBA, gl.UNSIGNED_BYTE, canvas);
  gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
});

// The same into the 2D page canvas (Module.mergegameTextPage), over what an emptied page still
// held there.
EM_JS(void, mergegame_text_upload_canvas, (int x, int y), {
  var canvas = Module.mergegameTextCanvas;
  var page = Module.mergegameTextPage;
  if (!canvas || !page) {
    return;
  }
  var ctx = page.getContext("2d");
  ctx.clearRect(x, y, canvas.width, canvas.height);
  ctx.drawImage(canvas, x, y);
});

// The 2D surface keeps tinted copies of the page's texels (CanvasSurface): they go with the
// labels when the page is emptied.
EM_JS(void, mergegame_text_page_emptied, (), {
  if (Module.mergegameCanvas && Module.mergegameCanvas.forgetTexts) Module.mergegameCanvas.forgetTexts();
});

// Makes the 2D page canvas (width x height, cleared) and puts the plain picture's premultiplied
// white pixels (size x size) at its top-left corner; 0 when the page has no 2D canvas.
EM_JS(int, mergegame_text_page_canvas, (int width, int height, const uint8_t* plain, int size), {
  var page = Module.mergegameTextPage;
  if (!page) {
    page = Module.mergegameTextPage = document.createElement("canvas");
  }
  page.width = width;
  page.height = height;
  var ctx = page.getContext("2d");
  if (!ctx) {
    return 0;
  }
  ctx.clearRect(0, 0, width, height);
  var image = ctx.createImageData(size, size);
  for (var i = 0; i < size * size; ++i) {
    var a = HEAPU8[plain + i * 4 + 3];
    image.data[i * 4] = 255;  // white, straight
    image.data[i * 4 + 1] = 255;
    image.data[i * 4 + 2] = 255;
    image.data[i * 4 + 3] = a;
  }
  ctx.putImageData(image, 0, 0);
  return 1;
});
// clang-format on

// Lines as the page's canvas sets them: DejaVu Sans's line height, rounded up, a line.
class PageMeasure final : public engine::TextMeasure {
 public:
  int LineWidth(std::string_view line, int pixelSize) override {
    return mergegame_text_width(std::string(line).c_str(), pixelSize);
  }
  int BlockHeight(int lines, int pixelSize) override {
    return lines * ((pixelSize * 2384 + 2047) / 2048);
  }
};

}  // namespace

namespace platform {

namespace {

constexpr size_t kMostLabels = 4096;
constexpr int kPlainSlot = engine::kPlainSize + 2 * WebTextPage::kPlainAt;

// The plain picture with its outermost texels repeated once all round.
std::vector<uint8_t> PlainSlotPixels() {
  const std::vector<uint8_t> plain = WebGlBatch::PlainPixels();
  std::vector<uint8_t> out(static_cast<size_t>(kPlainSlot * kPlainSlot) * 4);
  const int n = engine::kPlainSize;
  for (int y = 0; y < kPlainSlot; ++y) {
    for (int x = 0; x < kPlainSlot; ++x) {
      const int sx = std::clamp(x - WebTextPage::kPlainAt, 0, n - 1);
      const int sy = std::clamp(y - WebTextPage::kPlainAt, 0, n - 1);
      for (int c = 0; c < 4; ++c) {
        out[(static_cast<size_t>(y) * kPlainSlot + static_cast<size_t>(x)) * 4 +
            static_cast<size_t>(c)] =
            plain[(static_cast<size_t>(sy) * n + static_cast<size_t>(sx)) * 4 +
                  static_cast<size_t>(c)];
      }
    }
  }
  return out;
}

}  // namespace

WebTextPage::WebTextPage() : entries_(kMostLabels) {}

WebTextPage::~WebTextPage() = default;

bool WebTextPage::Create(Target target) {
  target_ = target;
  entries_.Clear();
  packer_.Reset();
  packer_.Place(kPlainSlot, kPlainSlot);  // the first place is the top-left corner
  const std::vector<uint8_t> plain = PlainSlotPixels();
  if (target == Target::Canvas) {
    made_ = mergegame_text_page_canvas(kWidth, kHeight, plain.data(), kPlainSlot) != 0;
    return made_;
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) {
    return false;
  }
  texture_ = name;
  glBindTexture(GL_TEXTURE_2D, name);
  // WebGL hands out a new texture's storage cleared.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPlainSlot, kPlainSlot, GL_RGBA, GL_UNSIGNED_BYTE,
                  plain.data());
  made_ = true;
  return true;
}

void WebTextPage::Clear() {
  entries_.Clear();
  packer_.Reset();
  made_ = false;
  if (texture_ != 0) {
    const GLuint name = texture_;
    glDeleteTextures(1, &name);
    texture_ = 0;
  }
}

void WebTextPage::Reset() {
  entries_.Clear();
  packer_.Reset();
  packer_.Place(kPlainSlot, kPlainSlot);
  ++resets_;
  if (target_ == Target::Canvas) {
    mergegame_text_page_emptied();
  }
}

WebTextEntry WebTextPage::Render(const engine::TextPictureKey& key) {
  ++rendered_;
  int size[2] = {0, 0};
  const int alignment = key.align == WebTextAlign::Left     ? 0
                        : key.align == WebTextAlign::Center ? 1
                                                            : 2;
  if (!made_) {
    engine::Log::Error("render: cannot draw the text '" + key.text + "' with the page's canvas");
    return {};
  }
  PageMeasure measure;
  const engine::FittedText fitted = engine::FitText(key.text, key.rasterSize, key.wrapWidth,
                                                    key.boxHeight, measure, key.singleLine);
  if (mergegame_text_raster(fitted.text.c_str(), fitted.size, alignment, key.underline ? 1 : 0,
                            size) == 0) {
    engine::Log::Error("render: cannot draw the text '" + key.text + "' with the page's canvas");
    return {};
  }
  std::optional<engine::PixelRect> place = packer_.Place(size[0] + 2, size[1] + 2);
  if (!place && packer_.used() > 0) {
    Reset();
    place = packer_.Place(size[0] + 2, size[1] + 2);
  }
  if (!place) {
    engine::Log::Error("render: the text '" + key.text + "' is larger than the texts' page");
    return {};
  }
  if (target_ == Target::Canvas) {
    mergegame_text_upload_canvas(place->x, place->y);
  } else {
    mergegame_text_upload(static_cast<int>(texture_), place->x, place->y);
  }
  return {place->x + 1, place->y + 1, size[0], size[1]};
}

void WebTextPage::Redraw() {
  if (made_) {
    Reset();
  }
}

const WebTextEntry* WebTextPage::Text(std::string_view text, const engine::TextRaster& raster) {
  if (text.empty()) {
    return nullptr;
  }
  const engine::TextPictureView view = engine::TextPictureView::Of(text, raster);
  WebTextEntry made{};
  if (!entries_.Contains(view)) {
    // Made before it is kept: making it may empty the page, and with it the list of entries.
    made = Render(engine::TextPictureKey(view));
  }
  const WebTextEntry& entry =
      entries_.Get(view, [&made](const engine::TextPictureKey&) { return made; });
  return entry.width > 0 && entry.height > 0 ? &entry : nullptr;
}

}  // namespace platform
