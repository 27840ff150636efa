/*
 * Turns a draw list into one vertex array and a list of runs, each with one texture and one
 * scissor setting. Build takes the world items first and the UI items after them. Each item is
 * resolved to a source picture and an output rectangle, then cut into triangles by Blit, NineSlice
 * or RadialFill. The order inside an item matters: the scissor state is set first, Use opens or
 * continues a run from it, and Vertex adds to the last run. Output coordinates are pixels with y
 * counted down from the top.
 */
#include "platform/web/WebGlBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextPlacement.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/art/ArtMath.h"
#include "platform/art/AtlasArt.h"

namespace platform {
namespace {

using engine::Color;
using engine::ColorByte;
using engine::DrawItem;
using engine::DrawKind;
using engine::UnturnedRect;

}  // namespace

WebGlBatch::WebGlBatch() : missing_(std::make_shared<AtlasRegion>()) {
  // Room for 4096 quads of six vertices. Build clears the vectors but keeps their capacity, so
  // later frames seldom allocate.
  vertices_.reserve(6 * 4096);
  draws_.reserve(256);
}

std::vector<uint8_t> WebGlBatch::PlainPixels() {
  // The desktop's art::PaintRoundedRect: coverage of pixel centres, one pixel of feather.
  std::vector<uint8_t> out(static_cast<size_t>(kPlainSize * kPlainSize) * 4);
  const float half = static_cast<float>(kPlainSize) / 2.0f;
  size_t i = 0;
  for (int y = 0; y < kPlainSize; ++y) {
    for (int x = 0; x < kPlainSize; ++x) {
      // Adding 0.5 samples at the pixel's centre. In the next step a distance of -0.5 or less
      // gives full cover, 0 gives half and 0.5 or more gives none.
      const float d = art::RoundRect(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                     half, half, half, half, static_cast<float>(kPlainRadius));
      const uint8_t a = ColorByte(std::clamp(0.5f - d, 0.0f, 1.0f));
      out[i++] = a;  // white, premultiplied
      out[i++] = a;
      out[i++] = a;
      out[i++] = a;
    }
  }
  return out;
}

// Scales a rectangle whose y grows upwards and returns its top left corner with y growing
// downwards. With a scale of 2 and an output height of 600, y 10 and height 20 give a top edge of
// 600 - 30 * 2 = 540.
WebGlBatch::Quad WebGlBatch::ToOutput(const engine::Rect& r) const {
  return {r.x * scaleX_, outputHeight_ - (r.y + r.height) * scaleY_, r.width * scaleX_,
          r.height * scaleY_};
}

// Starts afresh on each call and leaves the result in vertices_, draws_ and stats_. art may be
// null, which leaves sprites without a texture unresolved. A null view skips the world items and
// draws the UI alone. art and texts are kept as pointers for the drawing methods, so both must
// outlive the call.
void WebGlBatch::Build(const engine::DrawList& list, const engine::Rect* view, float pixelsPerUnit,
                       const engine::Screen& screen, float outputWidth, float outputHeight,
                       const AtlasArt* art, const WebGlTextures& textures, WebTextSource& texts) {
  vertices_.clear();
  draws_.clear();
  stats_ = {};
  art_ = art;
  textures_ = textures;
  texts_ = &texts;
  screenWidth_ = static_cast<float>(screen.width());
  screenHeight_ = static_cast<float>(screen.height());
  outputWidth_ = outputWidth;
  outputHeight_ = outputHeight;
  // A screen without a size would divide by zero; a scale of 1 keeps the numbers finite.
  scaleX_ = screenWidth_ > 0.0f ? outputWidth / screenWidth_ : 1.0f;
  scaleY_ = screenHeight_ > 0.0f ? outputHeight / screenHeight_ : 1.0f;
  scissor_ = false;

  if (view != nullptr) {
    for (const DrawItem& item : list.world()) {
      if (!item.bounds.Overlaps(*view)) {
        ++stats_.culled;
        continue;
      }
      DrawWorldItem(item, *view, pixelsPerUnit);
    }
  }
  for (const DrawItem& item : list.ui()) {
    if (item.kind == DrawKind::Image) {
      DrawImage(item);
    } else if (item.kind == DrawKind::Text) {
      DrawText(item);
    }
  }
}

// Finds a sprite's place in the atlas and returns false when there is nothing to draw. The result
// is stored in the sprite itself, so the name is searched for once and not in each frame.
bool WebGlBatch::Resolve(const engine::Sprite& sprite, Source& out) {
  if (!sprite.texture) {
    // Sprites the art did not hand out (a library's fallback): found by name once.
    const AtlasRegion* found = art_ != nullptr ? art_->Region(sprite.name) : nullptr;
    if (found != nullptr) {
      sprite.texture = std::make_shared<AtlasRegion>(*found);
    } else {
      engine::Log::Error("render: cannot draw sprite '" + sprite.name +
                         "': the atlas has no picture of that name");
      // With this set, the next call skips the search, so the error is logged once for the sprite
      // and not once per frame.
      sprite.texture = missing_;
    }
  }
  // The cast is unchecked: a texture set on a sprite drawn here must point to an AtlasRegion.
  const auto* region = static_cast<const AtlasRegion*>(sprite.texture.get());
  if (region->width <= 0 || region->height <= 0) {
    return false;
  }
  out = {textures_.atlas,
         region->x,
         region->y,
         region->width,
         region->height,
         region->border,
         textures_.atlasWidth,
         textures_.atlasHeight};
  return true;
}

// The border equals the corner radius, so NineSlice can stretch the middle of the plain picture
// and keep its corners round.
WebGlBatch::Source WebGlBatch::Plain() const {
  return {textures_.plain, 0, 0, kPlainSize, kPlainSize, kPlainRadius, kPlainSize, kPlainSize};
}

// Continues the last run if texture and scissor match, otherwise opens a new one. It must follow
// any change to scissor_ and scissorRect_ and come before the first Vertex of a shape.
void WebGlBatch::Use(uint32_t texture) {
  if (!draws_.empty()) {
    const WebGlDraw& last = draws_.back();
    // The rectangles are compared only when the scissor is on; with it off, scissorRect_ may hold
    // leftovers from an earlier item.
    if (last.texture == texture && last.scissor == scissor_ &&
        (!scissor_ || (last.x == scissorRect_[0] && last.y == scissorRect_[1] &&
                       last.width == scissorRect_[2] && last.height == scissorRect_[3]))) {
      return;
    }
    if (last.count == 0) {
      draws_.pop_back();  // a run that drew nothing gives way
    }
  }
  WebGlDraw draw;
  draw.texture = texture;
  draw.scissor = scissor_;
  draw.x = scissorRect_[0];
  draw.y = scissorRect_[1];
  draw.width = scissorRect_[2];
  draw.height = scissorRect_[3];
  // Runs index into the shared vertex array, so this one begins where the vertices so far end.
  draw.first = static_cast<uint32_t>(vertices_.size());
  draws_.push_back(draw);
}

// Sets the scissor for the following Use to the overlap of the item's clip and an extra rectangle,
// which DrawImage uses for partial fills. clip is in screen units, while extra is already in
// output pixels.
void WebGlBatch::SetClip(bool clipped, const engine::Rect& clip, const Quad* extra) {
  if (!clipped && extra == nullptr) {
    scissor_ = false;
    return;
  }
  // Limits far outside any output, so the max and min below work the same whether one or both
  // rectangles are given.
  float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
  if (clipped) {
    const Quad c = ToOutput(clip);
    x0 = c.x, y0 = c.y, x1 = c.x + c.w, y1 = c.y + c.h;
  }
  if (extra != nullptr) {
    x0 = std::max(x0, extra->x);
    y0 = std::max(y0, extra->y);
    x1 = std::min(x1, extra->x + extra->w);
    y1 = std::min(y1, extra->y + extra->h);
  }
  // Beyond the output a scissor changes nothing; kept inside it so the numbers stay small.
  x0 = std::clamp(x0, -1.0f, outputWidth_ + 1.0f);
  x1 = std::clamp(x1, -1.0f, outputWidth_ + 1.0f);
  y0 = std::clamp(y0, -1.0f, outputHeight_ + 1.0f);
  y1 = std::clamp(y1, -1.0f, outputHeight_ + 1.0f);
  const int ix0 = static_cast<int>(std::lround(x0));
  const int iy0 = static_cast<int>(std::lround(y0));
  scissor_ = true;
  scissorRect_[0] = ix0;
  scissorRect_[1] = iy0;
  // The width is the difference of the rounded edges, so neighbouring clips meet without a gap:
  // 10.4 to 20.6 becomes 10 to 21, width 11. Rectangles that do not overlap would give a negative
  // width; 0 with the scissor still on hides the item.
  scissorRect_[2] = std::max(0, static_cast<int>(std::lround(x1)) - ix0);
  scissorRect_[3] = std::max(0, static_cast<int>(std::lround(y1)) - iy0);
}

// Adds one vertex to the last run, so Use must have been called before. tx and ty are texels
// inside the source: a region at x 64 with tx 16 in a texture 256 wide gives u = 80 / 256 =
// 0.3125.
void WebGlBatch::Vertex(const Source& s, float x, float y, float tx, float ty,
                        const uint8_t* rgba) {
  WebGlVertex v;
  v.x = x;
  v.y = y;
  v.u = (static_cast<float>(s.x) + tx) / static_cast<float>(s.textureWidth);
  v.v = (static_cast<float>(s.y) + ty) / static_cast<float>(s.textureHeight);
  v.r = rgba[0];
  v.g = rgba[1];
  v.b = rgba[2];
  v.a = rgba[3];
  vertices_.push_back(v);
  ++draws_.back().count;
}

// Draws one quad, with the source rectangle in texels relative to s and the target in output
// pixels. The pivot is measured from the target's top left corner, and the angle is in degrees,
// clockwise.
void WebGlBatch::Blit(const Source& s, float sx, float sy, float sw, float sh, const Quad& to,
                      float angle, float pivotX, float pivotY, bool flipX, bool flipY,
                      Color color) {
  // Returns before Use, so an empty target does not open a run without vertices.
  if (to.w <= 0.0f || to.h <= 0.0f) {
    return;
  }
  Use(s.texture);
  const uint8_t rgba[4] = {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                           ColorByte(color.a)};
  // Texel corners, mirrored as asked.
  float u0 = sx, u1 = sx + sw, v0 = sy, v1 = sy + sh;
  // Mirroring swaps the texels and leaves the corners where they are, so it does not move the
  // quad.
  if (flipX) {
    std::swap(u0, u1);
  }
  if (flipY) {
    std::swap(v0, v1);
  }
  const float corners[4][2] = {{0.0f, 0.0f}, {to.w, 0.0f}, {to.w, to.h}, {0.0f, to.h}};
  const float texels[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  float x[4], y[4];
  if (angle == 0.0f) {
    for (int i = 0; i < 4; ++i) {
      x[i] = to.x + corners[i][0];
      y[i] = to.y + corners[i][1];
    }
  } else {
    // Clockwise on screen (y grows downwards) about the pivot.
    const float a = angle * 3.14159265f / 180.0f;
    const float c = std::cos(a), sn = std::sin(a);
    for (int i = 0; i < 4; ++i) {
      const float dx = corners[i][0] - pivotX;
      const float dy = corners[i][1] - pivotY;
      // At 90 degrees c is 0 and sn is 1, so a corner one pixel to the right of the pivot lands
      // one pixel below it.
      x[i] = to.x + pivotX + dx * c - dy * sn;
      y[i] = to.y + pivotY + dx * sn + dy * c;
    }
  }
  // Two triangles that share the diagonal from the top left to the bottom right corner.
  for (int i : {0, 1, 2, 0, 2, 3}) {
    Vertex(s, x[i], y[i], texels[i][0], texels[i][1], rgba);
  }
}

// Draws the source as three by three pieces: the corners keep their size, the edges stretch one
// way and the middle stretches both ways.
void WebGlBatch::NineSlice(const Source& s, const Quad& dst, float corner, Color color) {
  // Held to half the target, so opposite corners cannot overlap in a small rectangle.
  const float c = std::min({corner, dst.w / 2.0f, dst.h / 2.0f});
  // The same limit in the source: a border of 12 in a picture 20 wide becomes 10, and the middle
  // column, now 0 wide, is skipped below.
  const int b = std::min({s.border, s.width / 2, s.height / 2});
  const int sx[4] = {0, b, s.width - b, s.width};
  const int sy[4] = {0, b, s.height - b, s.height};
  // Whole-pixel edges shared by neighbouring pieces, as on the desktop: no seams.
  const float dx[4] = {std::round(dst.x), std::round(dst.x + c), std::round(dst.x + dst.w - c),
                       std::round(dst.x + dst.w)};
  const float dy[4] = {std::round(dst.y), std::round(dst.y + c), std::round(dst.y + dst.h - c),
                       std::round(dst.y + dst.h)};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const int sw = sx[i + 1] - sx[i];
      const int sh = sy[j + 1] - sy[j];
      const Quad to{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      if (sw > 0 && sh > 0 && to.w > 0.0f && to.h > 0.0f) {
        Blit(s, static_cast<float>(sx[i]), static_cast<float>(sy[j]), static_cast<float>(sw),
             static_cast<float>(sh), to, 0.0f, 0.0f, 0.0f, false, false, color);
      }
    }
  }
}

void WebGlBatch::RadialFill(const Source& s, const Quad& dst, float amount, Color color) {
  // A fan from the centre, clockwise from the top, with directions taken in the rectangle's own
  // normalised square: points only at the start, at each corner passed and at the end.
  const float sweep = amount * 360.0f;
  // Six is the most that can be needed: the start, four corners and the end. An amount of 0.5
  // sweeps 180 degrees and gives 0, 45, 135 and 180, which makes three triangles.
  float angles[6] = {0.0f};
  int count = 1;
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // Strictly less, because a corner equal to the sweep is added as the end point and would
    // otherwise make an empty triangle.
    if (corner < sweep) {
      angles[count++] = corner;
    }
  }
  angles[count++] = sweep;
  const float cx = dst.x + dst.w / 2.0f;
  const float cy = dst.y + dst.h / 2.0f;
  const uint8_t rgba[4] = {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                           ColorByte(color.a)};
  const auto sw = static_cast<float>(s.width);
  const auto sh = static_cast<float>(s.height);
  // nx and ny run from -1 to 1 across the rectangle, and the same pair picks the texel, so the
  // picture stays in place while the fan uncovers it.
  auto vertex = [&](float nx, float ny) {
    Vertex(s, cx + nx * dst.w / 2.0f, cy + ny * dst.h / 2.0f, (nx + 1.0f) / 2.0f * sw,
           (ny + 1.0f) / 2.0f * sh, rgba);
  };
  auto boundary = [&](float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float dx = std::sin(a);
    const float dy = -std::cos(a);  // y grows downwards in the output
    // Pushes the point from the unit circle out to the square's edge. At 45 degrees, dx 0.707 and
    // dy -0.707 with k 1.414 give (1, -1), the top right corner. Sine and cosine are not both
    // zero, so the division holds.
    const float k = 1.0f / std::max(std::abs(dx), std::abs(dy));
    vertex(dx * k, dy * k);
  };
  // Comes before the first vertex, which is counted in the run opened here.
  Use(s.texture);
  for (int i = 0; i + 1 < count; ++i) {
    vertex(0.0f, 0.0f);
    boundary(angles[i]);
    boundary(angles[i + 1]);
  }
}

// Places a sprite relative to the view's lower left corner, going from world units to screen
// pixels to output pixels. Build has already dropped items outside the view.
void WebGlBatch::DrawWorldItem(const DrawItem& item, const engine::Rect& view,
                               float pixelsPerUnit) {
  if (item.sprite == nullptr || item.color.a <= 0.0f) {
    return;
  }
  Source s;
  if (!Resolve(*item.sprite, s)) {
    return;
  }
  // px0 and py0 are where the item's position, and so its pivot, lands in the output.
  const float px0 = (item.position.x - view.x) * pixelsPerUnit * scaleX_;
  const float py0 = outputHeight_ - (item.position.y - view.y) * pixelsPerUnit * scaleY_;
  const float w = item.size.x * pixelsPerUnit * scaleX_;
  const float h = item.size.y * pixelsPerUnit * scaleY_;
  // A mirrored picture hangs from the mirrored pivot; y counts down from the top in the output.
  const float px = item.flipX ? 1.0f - item.pivot.x : item.pivot.x;
  // With pivot.y 0 and no flip, py is 1 and the top edge lies a full height above the position, so
  // the picture stands on its point.
  const float py = item.flipY ? item.pivot.y : 1.0f - item.pivot.y;
  const Quad dst{px0 - px * w, py0 - py * h, w, h};
  scissor_ = false;
  // The rotation is negated because Blit turns clockwise; the pivot is passed in pixels from the
  // target's corner.
  Blit(s, 0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height), dst,
       -item.rotation, px * w, py * h, item.flipX, item.flipY, item.color);
  ++stats_.drawn;
}

// Draws a UI picture, or a plain fill when the item has no sprite. It settles the source and the
// corner size, then the fill, then the clip, and last chooses between a plain quad, nine slices
// and a turned or stretched quad.
void WebGlBatch::DrawImage(const DrawItem& item) {
  if (item.color.a <= 0.0f) {
    return;
  }
  // May be null, in which case the item is drawn whole. The cast relies on Build passing only
  // items of kind Image.
  const auto* image = static_cast<const engine::Image*>(item.source);
  const engine::Rect rect = UnturnedRect(item);
  const Quad dst = ToOutput(rect);
  if (dst.w <= 0.0f || dst.h <= 0.0f) {
    return;
  }
  Source s;
  float corner = 0.0f;
  if (item.sprite != nullptr) {
    if (!Resolve(*item.sprite, s)) {
      return;
    }
    const float ppu = item.sprite->pixelsPerUnit > 0.0f ? item.sprite->pixelsPerUnit : 100.0f;
    // Converts the border from texels to output pixels: 16 texels at 200 pixels per unit, a
    // pixelScale of 1 and a scaleY_ of 2 give 16 * 0.5 * 1 * 2 = 16.
    corner = static_cast<float>(s.border) * (100.0f / ppu) * item.pixelScale * scaleY_;
  } else {
    s = Plain();
    // A plain image over the whole screen (a dimming overlay) keeps square corners.
    const bool fullScreen = rect.x <= 0.0f && rect.y <= 0.0f &&
                            rect.x + rect.width >= screenWidth_ &&
                            rect.y + rect.height >= screenHeight_;
    corner = fullScreen ? 0.0f : kPlainCornerRadius * item.pixelScale * scaleY_;
  }

  const bool filled = image != nullptr && image->type == engine::ImageType::Filled;
  const float amount = filled ? image->fillAmount() : 1.0f;
  if (amount <= 0.0f) {
    return;
  }
  // Straight fills keep the picture at full size and cut it with the scissor, so a half-filled bar
  // shows half the picture and not a squeezed one.
  Quad fillClip = dst;
  bool hasFillClip = false;
  if (filled && amount < 1.0f) {
    switch (image->fillMethod) {
      case engine::FillMethod::Horizontal:
        fillClip.w = dst.w * amount;
        hasFillClip = true;
        break;
      case engine::FillMethod::Vertical:
        // The part that stays is at the bottom, and y counts down: y 100, height 80 and an amount
        // of 0.25 leave a strip from 160 with height 20.
        fillClip.y = dst.y + dst.h * (1.0f - amount);
        fillClip.h = dst.h * amount;
        hasFillClip = true;
        break;
      case engine::FillMethod::Radial360:
        // The fan shapes itself, so it needs just the item's own clip. It returns here because the
        // quads below would cover the whole rectangle.
        SetClip(item.clipped, item.clip, nullptr);
        RadialFill(s, dst, amount, item.color);
        ++stats_.drawn;
        return;
    }
  }
  // Must come before the drawing calls, whose Use copies the scissor into the run.
  SetClip(item.clipped, item.clip, hasFillClip ? &fillClip : nullptr);
  const auto sw = static_cast<float>(s.width);
  const auto sh = static_cast<float>(s.height);
  if (item.sprite == nullptr && corner <= 0.0f) {
    // A plain fill: the plain texture's opaque middle.
    const float quarter = static_cast<float>(kPlainSize) / 4.0f;
    Blit(s, quarter, quarter, 2.0f * quarter, 2.0f * quarter, dst, 0.0f, 0.0f, 0.0f, false, false,
         item.color);
  } else if (s.border > 0 && corner > 0.0f && item.rotation == 0.0f) {
    // Kept for unturned images, since NineSlice rounds its edges to whole pixels and passes no
    // angle on. A turned image goes through the single quad below.
    NineSlice(s, dst, corner, item.color);
  } else {
    // The item turns about its position, which need not be the middle of the rectangle, so it is
    // converted to output pixels and passed relative to dst.
    const float pivotX = item.position.x * scaleX_;
    const float pivotY = outputHeight_ - item.position.y * scaleY_;
    Blit(s, 0.0f, 0.0f, sw, sh, dst, -item.rotation, pivotX - dst.x, pivotY - dst.y, item.flipX,
         item.flipY, item.color);
  }
  ++stats_.drawn;
}

// Draws a text from a picture that the text source supplies for the wanted size, wrap and
// alignment. The quad has exactly the picture's pixel size, so the letters are not scaled again.
void WebGlBatch::DrawText(const DrawItem& item) {
  const auto* text = static_cast<const engine::Text*>(item.source);
  const engine::TextRaster raster = engine::RasterOf(item, scaleY_);
  if (text == nullptr || item.color.a <= 0.0f || raster.size <= 0 || text->text().empty()) {
    return;
  }
  const WebTextEntry* e = texts_->Text(text->text(), raster.size, raster.wrap, raster.align);
  // Without a usable picture the text is left out of this build and not counted as drawn.
  if (e == nullptr || e->width <= 0 || e->height <= 0) {
    return;
  }
  const auto w = static_cast<float>(e->width);
  const auto ht = static_cast<float>(e->height);
  const Quad box = ToOutput(UnturnedRect(item));
  // Places the picture in the item's box by its alignment; the box itself does not stretch or
  // shrink it.
  const engine::Vector2 at = engine::TextCorner(text->alignment, box.x, box.y, box.w, box.h, w, ht);
  const Quad dst{at.x, at.y, w, ht};
  const float pivotX = item.position.x * scaleX_;
  const float pivotY = outputHeight_ - item.position.y * scaleY_;
  SetClip(item.clipped, item.clip, nullptr);
  // The entry's texture is used whole and without a border, so a text with a different texture
  // starts a new run.
  const Source s{e->texture, 0, 0, e->width, e->height, 0, e->width, e->height};
  Blit(s, 0.0f, 0.0f, w, ht, dst, -item.rotation, pivotX - dst.x, pivotY - dst.y, false, false,
       item.color);
  ++stats_.drawn;
}

}  // namespace platform
