/*
 * Draws a renderer's batch of textured triangles on a 2D canvas, as pictures under affine
 * mappings. Create has the page set up the context, the atlas copy and the draw function in
 * Module.mergegameCanvas, then checks the atlas size and makes the texts' page. Submit flattens
 * the batch's draws into integers and passes their address with that of the vertices; the page
 * reads both straight from C++ memory during the call. The page state is shared by the whole
 * module, so drawing and reading give 0 until an open has succeeded.
 */
#include "platform/web/browser/CanvasSurface.h"

#include <emscripten.h>

#include "engine/render/TextPlacement.h"
#include "platform/art/AtlasArt.h"

namespace {

// Takes the 2D context of the canvas the selector names and a 2D copy of the atlas picture the
// page decoded (Module.mergegameAtlas), and installs the drawing of a batch
// (Module.mergegameCanvas.draw); gives the atlas's size in out[0..1], 0 when it cannot.
// clang-format off
EM_JS(int, mergegame_canvas_open, (const char* selector, int* out), {
  var canvas = document.querySelector(UTF8ToString(selector));
  var bitmap = Module.mergegameAtlas;
  if (!canvas || !bitmap) {
    return 0;
  }
  var ctx = canvas.getContext("2d", { alpha: false });
  if (!ctx) {
    return 0;
  }
  var atlas = document.createElement("canvas");
  atlas.width = bitmap.width;
  atlas.height = bitmap.height;
  atlas.getContext("2d").drawImage(bitmap, 0, 0);
  var tints = new Map();
  var kMostTints = 512;
  // A copy of a page's texels multiplied by a colour, alpha kept.
  var tinted = function(page, src, sx, sy, sw, sh, r, g, b) {
    // Alpha is not part of the key: it is applied when drawing, so a fading picture keeps using
    // one copy.
    var key = page + ":" + sx + ":" + sy + ":" + sw + ":" + sh + ":" + r + ":" + g + ":" + b;
    var copy = tints.get(key);
    if (copy) {
      // A Map keeps insertion order, so taking the entry out and putting it back marks it as the
      // latest used. The first key is then the least recently used, and that one goes when there
      // are more than 512.
      tints.delete(key);
      tints.set(key, copy);
      return copy;
    }
    copy = document.createElement("canvas");
    copy.width = sw;
    copy.height = sh;
    var c = copy.getContext("2d");
    c.drawImage(src, sx, sy, sw, sh, 0, 0, sw, sh);
    // Multiplying also paints the transparent texels, so the second drawing with destination-in
    // cuts the copy back to the source's alpha. A channel of 200 under a tint of 128 becomes about
    // 100.
    c.globalCompositeOperation = "multiply";
    c.fillStyle = "rgb(" + r + "," + g + "," + b + ")";
    c.fillRect(0, 0, sw, sh);
    c.globalCompositeOperation = "destination-in";
    c.drawImage(src, sx, sy, sw, sh, 0, 0, sw, sh);
    tints.set(key, copy);
    if (tints.size > kMostTints) {
      tints.delete(tints.keys().next().value);
    }
    return copy;
  };
  var near = function(a, b, tolerance) {
    return Math.abs(a - b) <= tolerance;
  };
  Module.mergegameCanvas = {
    ctx: ctx,
    atlas: atlas,
    // The texts' page was emptied: its places hold other labels (or the same in another face)
    // from now on, so the tinted copies of its texels are stale.
    forgetTexts: function() {
      // Keys begin with the page number, and page 1 is the texts' page; copies made from the atlas
      // stay valid.
      var stale = [];
      tints.forEach(function(copy, key) {
        if (key.startsWith("1:")) stale.push(key);
      });
      for (var s = 0; s < stale.length; ++s) tints.delete(stale[s]);
    },
    // Draws a batch: vertices (24 bytes each: x, y, u, v as floats, then r, g, b, a, page),
    // draws (seven numbers each: scissor, x, y, w, h, first, count). Gives the pictures drawn.
    draw: function(vertices, draws, drawCount, clear, pageWidths, pageHeights) {
      var pages = [atlas, Module.mergegameTextPage];
      var F = HEAPF32;
      var U = HEAPU8;
      // The address counts bytes and HEAPF32 counts floats, hence the shift. Vertex 2 starts 48
      // bytes in, which is float 12; its colour starts at byte 64 and its page number is byte 68.
      var fx = function(i) { return F[(vertices >> 2) + i * 6]; };
      var fy = function(i) { return F[(vertices >> 2) + i * 6 + 1]; };
      var tu = function(i, p) { return F[(vertices >> 2) + i * 6 + 2] * pageWidths[p]; };
      var tv = function(i, p) { return F[(vertices >> 2) + i * 6 + 3] * pageHeights[p]; };
      var byte = function(i, k) { return U[vertices + i * 24 + 16 + k]; };
      // The mapping of triangle i from its page's texels onto the screen.
      var mapping = function(i) {
        var p = byte(i, 4);
        var u0 = tu(i, p), v0 = tv(i, p);
        var du1 = tu(i + 1, p) - u0, dv1 = tv(i + 1, p) - v0;
        var du2 = tu(i + 2, p) - u0, dv2 = tv(i + 2, p) - v0;
        var dx1 = fx(i + 1) - fx(i), dy1 = fy(i + 1) - fy(i);
        var dx2 = fx(i + 2) - fx(i), dy2 = fy(i + 2) - fy(i);
        // Solves x = a*u + c*v + e and y = b*u + d*v + f from the triangle's edges. Texels (0,0),
        // (10,0), (0,10) shown at (100,50), (120,50), (100,70) give det 100, a = d = 2, b = c = 0,
        // e = 100 and f = 50: twice the size, placed at (100,50).
        var det = du1 * dv2 - du2 * dv1;
        // The three texel positions lie on one line or point, so no single mapping exists; the
        // caller skips the triangle.
        if (Math.abs(det) < 1e-9) {
          return null;
        }
        var a = (dx1 * dv2 - dx2 * dv1) / det;
        var c = (dx2 * du1 - dx1 * du2) / det;
        var b = (dy1 * dv2 - dy2 * dv1) / det;
        var d = (dy2 * du1 - dy1 * du2) / det;
        return [a, b, c, d, fx(i) - a * u0 - c * v0, fy(i) - b * u0 - d * v0, p];
      };
      var same = function(i, j, m) {
        // Colour, alpha and page must agree exactly, as a run is drawn with one source, tint and
        // opacity. They are taken from the first vertex of each triangle.
        for (var k = 0; k < 5; ++k) {
          if (byte(i, k) != byte(j, k)) {
            return false;
          }
        }
        var n = mapping(j);
        if (!n) {
          return false;
        }
        // The tolerance grows with the coefficients, so rounding does not split a strongly
        // enlarged picture: a largest coefficient of 3 allows 0.0003. The offsets may differ by
        // 0.02 of a pixel.
        var scale = Math.max(Math.abs(m[0]), Math.abs(m[1]), Math.abs(m[2]), Math.abs(m[3]), 1);
        return near(m[0], n[0], 1e-4 * scale) && near(m[1], n[1], 1e-4 * scale) &&
               near(m[2], n[2], 1e-4 * scale) && near(m[3], n[3], 1e-4 * scale) &&
               near(m[4], n[4], 0.02) && near(m[5], n[5], 0.02);
      };
      var pictures = 0;
      ctx.imageSmoothingEnabled = true;
      for (var dr = 0; dr < drawCount; ++dr) {
        var k = (draws >> 2) + dr * 7;
        var scissor = HEAP32[k];
        var first = HEAP32[k + 5];
        var end = first + HEAP32[k + 6];
        // Canvas clips can only shrink, so the scissor is undone by restoring the state saved
        // here.
        ctx.save();
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        if (scissor) {
          ctx.beginPath();
          ctx.rect(HEAP32[k + 1], HEAP32[k + 2], HEAP32[k + 3], HEAP32[k + 4]);
          ctx.clip();
        }
        // Clears only inside the scissor; a draw without one clears the whole canvas.
        ctx.fillStyle = clear;
        ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
        var i = first;
        while (i + 2 < end) {
          var m = mapping(i);
          if (!m) {
            i += 3;
            continue;
          }
          var j = i + 3;
          // Compares with the run's first triangle rather than the previous one, so small
          // differences cannot add up along a run.
          while (j + 2 < end && same(i, j, m)) {
            j += 3;
          }
          var p = m[6];
          var src = pages[p];
          var minU = 1e9, minV = 1e9, maxU = -1e9, maxV = -1e9;
          for (var v = i; v < j; ++v) {
            minU = Math.min(minU, tu(v, p));
            maxU = Math.max(maxU, tu(v, p));
            minV = Math.min(minV, tv(v, p));
            maxV = Math.max(maxV, tv(v, p));
          }
          // A whole quad: its four corners are the corners of its texels' rectangle.
          var whole = j - i == 6;
          for (var w = i; whole && w < j; ++w) {
            whole = (near(tu(w, p), minU, 1e-3) || near(tu(w, p), maxU, 1e-3)) &&
                    (near(tv(w, p), minV, 1e-3) || near(tv(w, p), maxV, 1e-3));
          }
          // The triangles go into one path, since clipping to them one after another would leave
          // only their intersection. The path is in canvas pixels, so it has to be built before
          // the run's mapping is set.
          if (!whole) {
            ctx.save();
            ctx.beginPath();
            for (var t = i; t < j; t += 3) {
              ctx.moveTo(fx(t), fy(t));
              ctx.lineTo(fx(t + 1), fy(t + 1));
              ctx.lineTo(fx(t + 2), fy(t + 2));
              ctx.closePath();
            }
            ctx.clip();
          }
          ctx.setTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
          ctx.globalAlpha = byte(i, 3) / 255;
          var sw = maxU - minU, sh = maxV - minV;
          // A run without texel area, or whose page has no canvas, draws nothing and is not
          // counted.
          if (sw > 0 && sh > 0 && src) {
            if (byte(i, 0) == 255 && byte(i, 1) == 255 && byte(i, 2) == 255) {
              // Source and target rectangles are the same, because the transform already takes
              // texels to the screen.
              ctx.drawImage(src, minU, minV, sw, sh, minU, minV, sw, sh);
            } else {
              // The copy covers whole texels, kept within the page. Texels 10.4 to 19.6 give a
              // copy from 10 to 20, and the drawing then starts 0.4 into it and is 9.2 wide.
              var x0 = Math.max(0, Math.floor(minU)), y0 = Math.max(0, Math.floor(minV));
              var x1 = Math.min(pageWidths[p], Math.ceil(maxU));
              var y1 = Math.min(pageHeights[p], Math.ceil(maxV));
              if (x1 > x0 && y1 > y0) {
                var copy = tinted(p, src, x0, y0, x1 - x0, y1 - y0, byte(i, 0), byte(i, 1), byte(i, 2));
                ctx.drawImage(copy, minU - x0, minV - y0, sw, sh, minU, minV, sw, sh);
              }
            }
            ++pictures;
          }
          if (whole) {
            // A whole quad saved no state, so only its transform is reset; the next run's clip
            // path relies on that.
            ctx.setTransform(1, 0, 0, 1, 0, 0);
          } else {
            ctx.restore();
          }
          i = j;
        }
        ctx.restore();
      }
      return pictures;
    },
  };
  HEAP32[out >> 2] = bitmap.width;
  HEAP32[(out >> 2) + 1] = bitmap.height;
  return 1;
});

EM_JS(int, mergegame_canvas_draw, (const void* vertices, const int32_t* draws, int count,
                                   int r, int g, int b, int atlasWidth, int atlasHeight,
                                   int textWidth, int textHeight), {
  var s = Module.mergegameCanvas;
  if (!s) {
    return 0;
  }
  return s.draw(vertices, draws, count, "rgb(" + r + "," + g + "," + b + ")",
                [atlasWidth, textWidth], [atlasHeight, textHeight]);
});

// The canvas's pixels (RGBA rows from the top) into out, width x height of them.
EM_JS(int, mergegame_canvas_read, (uint8_t* out, int width, int height), {
  var s = Module.mergegameCanvas;
  if (!s) {
    return 0;
  }
  var data = s.ctx.getImageData(0, 0, width, height).data;
  HEAPU8.set(data, out);
  return 1;
});
// clang-format on

}  // namespace

namespace platform {

std::unique_ptr<CanvasSurface> CanvasSurface::Create(const AtlasArt& art,
                                                     const char* canvasSelector, bool keepPicture,
                                                     std::string& error) {
  std::unique_ptr<CanvasSurface> surface(new CanvasSurface());
  surface->keep_ = keepPicture;
  int size[2] = {0, 0};
  if (mergegame_canvas_open(canvasSelector, size) == 0) {
    error = std::string("render: no 2D context on the canvas ") + canvasSelector +
            " or no atlas picture (Module.mergegameAtlas)";
    return nullptr;
  }
  // An index made for a picture of another size would point at the wrong texels, so the surface is
  // refused.
  if (size[0] != art.width() || size[1] != art.height()) {
    error = "render: the atlas picture is " + std::to_string(size[0]) + "x" +
            std::to_string(size[1]) + ", its index says " + std::to_string(art.width()) + "x" +
            std::to_string(art.height());
    return nullptr;
  }
  if (!surface->texts_.Create(WebTextPage::Target::Canvas)) {
    error = "render: no canvas for the texts' page";
    return nullptr;
  }
  surface->textures_.atlasWidth = size[0];
  surface->textures_.atlasHeight = size[1];
  surface->textures_.textWidth = WebTextPage::kWidth;
  surface->textures_.textHeight = WebTextPage::kHeight;
  surface->textures_.plainX = WebTextPage::kPlainAt;
  surface->textures_.plainY = WebTextPage::kPlainAt;
  surface->draws_.reserve(7 * 128);
  return surface;
}

bool CanvasSurface::Usable(bool& remade) {
  remade = false;
  return true;
}

// The order of the seven numbers must match what the page's draw function reads. The size
// arguments are not needed, as the page takes the size from the canvas itself. The count that
// comes back is of pictures drawn, which lastCalls reports.
void CanvasSurface::Submit(const WebGlBatch& batch, engine::Color clear, int, int) {
  draws_.clear();
  for (const WebGlDraw& d : batch.draws()) {
    draws_.insert(draws_.end(), {d.scissor ? 1 : 0, d.rect.x, d.rect.y, d.rect.w, d.rect.h,
                                 static_cast<int32_t>(d.first), static_cast<int32_t>(d.count)});
  }
  calls_ = mergegame_canvas_draw(
      batch.vertices().data(), draws_.data(), static_cast<int>(batch.draws().size()),
      engine::ColorByte(clear.r), engine::ColorByte(clear.g), engine::ColorByte(clear.b),
      textures_.atlasWidth, textures_.atlasHeight, textures_.textWidth, textures_.textHeight);
}

bool CanvasSurface::Read(std::vector<uint8_t>& rgba, int width, int height) {
  // getImageData throws on an empty area, so such a size is refused first.
  if (width <= 0 || height <= 0) {
    return false;
  }
  // Sized before its address is passed, as the page writes four bytes per pixel straight into it:
  // 100 x 50 needs 20000 bytes.
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  return mergegame_canvas_read(rgba.data(), width, height) != 0;
}

}  // namespace platform
