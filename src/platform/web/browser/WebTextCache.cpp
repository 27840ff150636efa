#include "platform/web/browser/WebTextCache.h"

#include <GLES2/gl2.h>
#include <emscripten.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"

namespace {

// Rasterises one text with the page's canvas 2D text into a new texture of the current WebGL
// context and gives its name in Emscripten's GL table (0 when it cannot), its size in out[0..1].
// Premultiplied on upload, as the renderer blends. The lines are placed with DejaVu Sans's own
// metrics (units per em 2048, ascender 1901, line height 2384), rounded up as SDL_ttf rounds
// them, so a label is as tall and its baseline where the desktop puts them.
// clang-format off
EM_JS(int, mergegame_text_texture, (const char* utf8, int size, int align, int underline, int* out), {
  var text = UTF8ToString(utf8);
  var canvas = Module.mergegameTextCanvas;
  if (!canvas) {
    canvas = Module.mergegameTextCanvas = document.createElement("canvas");
  }
  var ctx = canvas.getContext("2d");
  if (!ctx || typeof GLctx == "undefined" || !GLctx) {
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
  canvas.width = width;
  canvas.height = height;
  ctx.font = font;  // a resized canvas forgets its state
  ctx.clearRect(0, 0, width, height);
  ctx.fillStyle = "#ffffff";
  ctx.textBaseline = "alphabetic";
  ctx.textAlign = "left";
  for (var j = 0; j < lines.length; ++j) {
    var x = align == 0 ? 0 : align == 1 ? Math.floor((width - widths[j]) / 2) : width - widths[j];
    var glyphs = Array.from(lines[j]);
    var left = x;
    for (var g = 0; g < glyphs.length; ++g) {
      ctx.fillText(glyphs[g], x, j * lineHeight + ascent);
      x += advance(glyphs[g]);
    }
    if (underline) {
      // Under the baseline, inside the line's descent: DejaVu's underline position and thickness.
      ctx.fillRect(left, j * lineHeight + ascent + Math.round(size * 0.085),
                   widths[j], Math.max(1, Math.round(size * 0.07)));
    }
  }
  var gl = GLctx;
  var texture = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, canvas);
  gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  var id = GL.getNewId(GL.textures);
  texture.name = id;
  GL.textures[id] = texture;
  HEAP32[out >> 2] = width;
  HEAP32[(out >> 2) + 1] = height;
  return id;
});
// The width of one line as the texture above sets it: each character's advance rounded, in the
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

WebTextCache::WebTextCache(size_t capacity) : cache_(capacity) {}

WebTextCache::~WebTextCache() = default;

void WebTextCache::Clear() {
  cache_.Clear();
}

void WebTextCache::DeleteTexture::operator()(WebTextEntry& entry) const {
  if (entry.texture != 0) {
    const GLuint name = entry.texture;
    glDeleteTextures(1, &name);
  }
}

WebTextEntry WebTextCache::Render(const engine::TextPictureKey& key) {
  ++rendered_;
  int size[2] = {0, 0};
  const int alignment = key.align == WebTextAlign::Left     ? 0
                        : key.align == WebTextAlign::Center ? 1
                                                            : 2;
  PageMeasure measure;
  const engine::FittedText fitted = engine::FitText(key.text, key.rasterSize, key.wrapWidth,
                                                    key.boxHeight, measure, key.singleLine);
  const int texture = mergegame_text_texture(fitted.text.c_str(), fitted.size, alignment,
                                             key.underline ? 1 : 0, size);
  if (texture <= 0) {
    engine::Log::Error("render: cannot draw the text '" + key.text + "' with the page's canvas");
    return {};
  }
  return {static_cast<uint32_t>(texture), size[0], size[1]};
}

const WebTextEntry* WebTextCache::Text(std::string_view text, const engine::TextRaster& raster) {
  if (text.empty()) {
    return nullptr;
  }
  const WebTextEntry& entry =
      cache_.Get(engine::TextPictureView::Of(text, raster),
                 [this](const engine::TextPictureKey& key) { return Render(key); });
  return entry.texture != 0 ? &entry : nullptr;
}

}  // namespace platform
