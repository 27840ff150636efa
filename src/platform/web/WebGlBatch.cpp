/*
 * Flattens a frame's draw list into triangles, with the draw calls that cover them. Build stores
 * the frame's inputs in members and runs BuildOnce, which opens a draw and sends the items through
 * DrawItems. An item finds its texels in the atlas, the plain picture or the text source, sets the
 * clip, and goes through Blit or RadialFill to Triangle and Vertex. Vertex counts into the last
 * entry of draws_, so a draw must be open before an item is drawn. Triangle reads the clip set
 * last, so an item sets it before its first triangle.
 */
#include "platform/web/WebGlBatch.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/ItemGeometry.h"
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
using engine::kPlainRadius;
using engine::kPlainSize;
using engine::OutputRect;
using engine::UnturnedRect;

}  // namespace

WebGlBatch::WebGlBatch() : missing_(std::make_shared<AtlasRegion>()) {
  // An unclipped quad takes six vertices, so 4096 of them fit before the list has to grow.
  // Clipping can add more.
  vertices_.reserve(6 * 4096);
  draws_.reserve(engine::FrameDamage::kMostRegions + 1);
}

std::vector<uint8_t> WebGlBatch::PlainPixels() {
  // The desktop's art::PaintRoundedRect: coverage of pixel centres, one pixel of feather.
  std::vector<uint8_t> out(static_cast<size_t>(kPlainSize * kPlainSize) * 4);
  const float half = static_cast<float>(kPlainSize) / 2.0f;
  size_t i = 0;
  for (int y = 0; y < kPlainSize; ++y) {
    for (int x = 0; x < kPlainSize; ++x) {
      const float d = art::RoundRect(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                     half, half, half, half, static_cast<float>(kPlainRadius));
      // d is the distance to the rounded outline, negative inside. A centre on the outline gets
      // 0.5, one half a pixel inside gets 1 and one half a pixel outside gets 0.
      const uint8_t a = ColorByte(std::clamp(0.5f - d, 0.0f, 1.0f));
      out[i++] = a;  // white, premultiplied
      out[i++] = a;
      out[i++] = a;
      out[i++] = a;
    }
  }
  return out;
}

void WebGlBatch::Build(const engine::DrawList& list, const engine::Rect* view, float pixelsPerUnit,
                       const engine::Screen& screen, float outputWidth, float outputHeight,
                       const AtlasArt* art, const WebGlTextures& textures, WebTextSource& texts,
                       const engine::FrameDamage* damage) {
  // art_ and texts_ are borrowed pointers, read only while the frame is built and set anew by the
  // next Build, so the caller has to keep both objects alive during this call.
  art_ = art;
  textures_ = textures;
  texts_ = &texts;
  map_ = engine::OutputMap::Of(screen.width(), screen.height(), outputWidth, outputHeight);
  // Should the texts' page be emptied half-way, the labels placed before it point at pictures no
  // longer there: the frame is built once more, its labels asked again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Taken before the pass: an equal count afterwards means that no entry handed out during the
    // pass has gone stale.
    const uint64_t resets = texts.resets();
    BuildOnce(list, view, pixelsPerUnit, damage);
    if (texts.resets() == resets) {
      break;
    }
  }
}

void WebGlBatch::BuildOnce(const engine::DrawList& list, const engine::Rect* view,
                           float pixelsPerUnit, const engine::FrameDamage* damage) {
  // clear() keeps the capacity for the next frame. The counts start again too, or a second pass
  // would add to those of the first.
  vertices_.clear();
  draws_.clear();
  stats_ = {};
  if (damage == nullptr) {
    // The default draw is unscissored and starts at vertex 0; its count grows as the items are
    // added.
    draws_.push_back({});
    DrawItems(list, view, pixelsPerUnit, nullptr, nullptr);
    return;
  }
  const auto width = static_cast<int>(map_.outputWidth);
  const auto height = static_cast<int>(map_.outputHeight);
  for (const engine::PixelRect& region : damage->regions()) {
    WebGlDraw draw;
    // With an output of 800 by 600, a region at 0,0 of 800 by 600 needs no scissor, while one of
    // 799 by 600 does. An unscissored region also passes null below, so its items skip the touch
    // test.
    draw.scissor = !(region.x <= 0 && region.y <= 0 && region.x + region.w >= width &&
                     region.y + region.h >= height);
    draw.rect = region;
    // The regions' vertices follow one another: if the first region makes 12, the second starts at
    // 12. An item that touches both is built, and counted, once for each.
    draw.first = static_cast<uint32_t>(vertices_.size());
    draws_.push_back(draw);
    DrawItems(list, view, pixelsPerUnit, damage, draw.scissor ? &region : nullptr);
  }
}

void WebGlBatch::DrawItems(const engine::DrawList& list, const engine::Rect* view,
                           float pixelsPerUnit, const engine::FrameDamage* damage,
                           const engine::PixelRect* region) {
  // Items before uiBegin belong to the world and the rest to the UI. Both loops keep the list's
  // order, so later items are painted over earlier ones.
  const size_t uiBegin = list.uiBegin;
  if (view != nullptr) {
    for (size_t i = 0; i < uiBegin; ++i) {
      const DrawItem& item = list.items[i];
      // damage is not null whenever region is not null, as BuildOnce takes the region from it. i
      // is the index in the whole list, here and in the UI loop.
      if (region != nullptr && !damage->Touches(i, *region)) {
        continue;
      }
      if (!item.bounds.Overlaps(*view)) {
        ++stats_.culled;
        continue;
      }
      DrawWorldItem(item, *view, pixelsPerUnit);
    }
  }
  for (size_t i = uiBegin; i < list.items.size(); ++i) {
    const DrawItem& item = list.items[i];
    if (region != nullptr && !damage->Touches(i, *region)) {
      continue;
    }
    if (item.kind == DrawKind::Image) {
      DrawImage(item);
    } else if (item.kind == DrawKind::Text) {
      DrawText(item);
    }
  }
}

bool WebGlBatch::Resolve(const engine::Sprite& sprite, Source& out) {
  if (!sprite.texture) {
    // Sprites the art did not hand out (a library's fallback): found by name once.
    const AtlasRegion* found = art_ != nullptr ? art_->Region(sprite.name) : nullptr;
    if (found != nullptr) {
      // The sprite holds its own copy of the region, so the next frame finds it without a lookup
      // by name.
      sprite.texture = std::make_shared<AtlasRegion>(*found);
    } else {
      engine::Log::Error("render: cannot draw sprite '" + sprite.name +
                         "': the atlas has no picture of that name");
      // Storing the shared placeholder makes texture non-null, which is what limits the message
      // above to one per sprite.
      sprite.texture = missing_;
    }
  }
  // The cast is unchecked: whatever a sprite carries in texture must be an AtlasRegion.
  const auto* region = static_cast<const AtlasRegion*>(sprite.texture.get());
  // A region without area has nothing to sample. out stays as it was, and the callers return
  // before counting the item.
  if (region->width <= 0 || region->height <= 0) {
    return false;
  }
  out = {WebGlPage::Atlas,
         region->x,
         region->y,
         region->width,
         region->height,
         region->border,
         textures_.atlasWidth,
         textures_.atlasHeight};
  return true;
}

WebGlBatch::Source WebGlBatch::Plain() const {
  // The radius stands in for the border, so an image without a sprite can go through NineSlice
  // like a bordered one.
  return {WebGlPage::Texts, textures_.plainX, textures_.plainY,    kPlainSize,
          kPlainSize,       kPlainRadius,     textures_.textWidth, textures_.textHeight};
}

bool WebGlBatch::SetClip(bool clipped, const engine::Rect& clip, const OutputRect* cut) {
  const engine::ItemClip c = engine::ClipOf(clipped, clip, cut, map_);
  clipped_ = c.clipped;
  // Without a clip the old rectangle stays in clip_, which does no harm because Triangle looks at
  // clipped_ first.
  if (c.clipped) {
    clip_ = c.rect;
  }
  return !c.clipped || !c.rect.empty();
}

void WebGlBatch::Vertex(const Source& s, const Corner& at, const uint8_t* rgba) {
  WebGlVertex v;
  v.x = at.x;
  v.y = at.y;
  // Texels of the source become a fraction of the page: a source at x 64, tx 32 and a page 1024
  // wide give 96 / 1024 = 0.09375.
  v.u = (static_cast<float>(s.x) + at.tx) / static_cast<float>(s.pageWidth);
  v.v = (static_cast<float>(s.y) + at.ty) / static_cast<float>(s.pageHeight);
  v.r = rgba[0];
  v.g = rgba[1];
  v.b = rgba[2];
  v.a = rgba[3];
  v.page = s.page;
  vertices_.push_back(v);
  ++draws_.back().count;
}

void WebGlBatch::Triangle(const Source& s, const Corner& a, const Corner& b, const Corner& c,
                          const uint8_t* rgba) {
  if (!clipped_) {
    Vertex(s, a, rgba);
    Vertex(s, b, rgba);
    Vertex(s, c, rgba);
    return;
  }
  // The triangle cut by each edge of the clip in turn (at most seven corners remain), then
  // fanned out again. Texel coordinates follow the corners linearly, as the rasteriser
  // interpolates them, so the pixels kept are sampled where they were.
  std::array<Corner, 8> in{a, b, c};
  std::array<Corner, 8> out{};
  // Cutting a convex shape by one edge adds at most one corner, so four edges make 3 + 4 = 7 at
  // most, within the eight slots.
  size_t n = 3;
  const auto x0 = static_cast<float>(clip_.x);
  const auto y0 = static_cast<float>(clip_.y);
  const auto x1 = static_cast<float>(clip_.x + clip_.w);
  const auto y1 = static_cast<float>(clip_.y + clip_.h);
  for (int edge = 0; edge < 4 && n > 0; ++edge) {
    // Signed distance inside the edge: positive (or zero) is kept.
    auto inside = [&](const Corner& p) {
      switch (edge) {
        case 0:
          return p.x - x0;
        case 1:
          return x1 - p.x;
        case 2:
          return p.y - y0;
        default:
          return y1 - p.y;
      }
    };
    size_t m = 0;
    for (size_t i = 0; i < n; ++i) {
      const Corner& p = in[i];
      const Corner& q = in[(i + 1) % n];
      const float dp = inside(p);
      const float dq = inside(q);
      // A kept corner is written before the cut that lies between it and the next one. This keeps
      // the corners in order around the outline, which the fan below relies on.
      if (dp >= 0.0f) {
        out[m++] = p;
      }
      // The two distances lie on different sides of zero, so dp - dq cannot be zero. With x0 = 10,
      // p.x = 4 and q.x = 22 they are -6 and 12, t is 1/3 and the cut falls at 4 + 18 / 3 = 10.
      if ((dp >= 0.0f) != (dq >= 0.0f)) {
        const float t = dp / (dp - dq);
        Corner cut{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.tx + (q.tx - p.tx) * t,
                   p.ty + (q.ty - p.ty) * t};
        // Exactly on the edge, whatever the rounding of t.
        if (edge == 0) {
          cut.x = x0;
        } else if (edge == 1) {
          cut.x = x1;
        } else if (edge == 2) {
          cut.y = y0;
        } else {
          cut.y = y1;
        }
        out[m++] = cut;
      }
    }
    in = out;
    n = m;
  }
  // n corners give n - 2 triangles, so five give three. A triangle wholly outside ends with n = 0
  // and adds nothing.
  for (size_t i = 1; i + 1 < n; ++i) {
    Vertex(s, in[0], rgba);
    Vertex(s, in[i], rgba);
    Vertex(s, in[i + 1], rgba);
  }
}

void WebGlBatch::Blit(const Source& s, float sx, float sy, float sw, float sh, const OutputRect& to,
                      float angle, float pivotX, float pivotY, bool flipX, bool flipY,
                      Color color) {
  if (to.w <= 0.0f || to.h <= 0.0f) {
    return;
  }
  const uint8_t rgba[4] = {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                           ColorByte(color.a)};
  // Texel corners, mirrored as asked.
  float u0 = sx, u1 = sx + sw, v0 = sy, v1 = sy + sh;
  // Flips exchange texel edges only; the quad's corners stay put, so the pivot and the clip hold
  // for a mirrored picture too.
  if (flipX) {
    std::swap(u0, u1);
  }
  if (flipY) {
    std::swap(v0, v1);
  }
  const float corners[4][2] = {{0.0f, 0.0f}, {to.w, 0.0f}, {to.w, to.h}, {0.0f, to.h}};
  const float texels[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  float x[4], y[4];
  // An unturned quad skips the trip through the pivot, whose subtraction and addition could round
  // its corners off their exact place.
  if (angle == 0.0f) {
    for (int i = 0; i < 4; ++i) {
      x[i] = to.x + corners[i][0];
      y[i] = to.y + corners[i][1];
    }
  } else {
    // Clockwise on screen (y grows downwards) about the pivot.
    const float a = angle * 3.14159265f / 180.0f;
    // With y growing downwards this turns clockwise: at 90 degrees an offset of (10, 0) from the
    // pivot becomes (0, 10), straight below it.
    const float c = std::cos(a), sn = std::sin(a);
    for (int i = 0; i < 4; ++i) {
      const float dx = corners[i][0] - pivotX;
      const float dy = corners[i][1] - pivotY;
      x[i] = to.x + pivotX + dx * c - dy * sn;
      y[i] = to.y + pivotY + dx * sn + dy * c;
    }
  }
  const Corner c[4] = {{x[0], y[0], texels[0][0], texels[0][1]},
                       {x[1], y[1], texels[1][0], texels[1][1]},
                       {x[2], y[2], texels[2][0], texels[2][1]},
                       {x[3], y[3], texels[3][0], texels[3][1]}};
  Triangle(s, c[0], c[1], c[2], rgba);
  Triangle(s, c[0], c[2], c[3], rgba);
}

void WebGlBatch::NineSlice(const Source& s, const OutputRect& dst, float corner, Color color) {
  // Each piece pairs a texel rectangle of the source with its place in the output. All are drawn
  // with angle 0, so a turned image must not come here.
  const engine::NineSlicePieces slices =
      engine::NineSliceOf(s.width, s.height, s.border, dst, corner);
  for (int i = 0; i < slices.count; ++i) {
    const engine::NineSlicePieces::Piece& piece = slices.pieces[static_cast<size_t>(i)];
    Blit(s, static_cast<float>(piece.source.x), static_cast<float>(piece.source.y),
         static_cast<float>(piece.source.w), static_cast<float>(piece.source.h), piece.to, 0.0f,
         0.0f, 0.0f, false, false, color);
  }
}

void WebGlBatch::RadialFill(const Source& s, const OutputRect& dst, float amount, Color color) {
  const engine::RadialFan fan = engine::RadialFanOf(amount);
  const uint8_t rgba[4] = {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                           ColorByte(color.a)};
  const auto sw = static_cast<float>(s.width);
  const auto sh = static_cast<float>(s.height);
  auto corner = [&](engine::Vector2 n) {
    const engine::Vector2 at = engine::RadialFan::At(dst, n);
    // The fan's points run from -1 to 1 across the rectangle and are mapped to 0 to 1 of the
    // source: with a width of 64, n.x = -1 gives texel 0, 0.5 gives 48 and 1 gives 64.
    return Corner{at.x, at.y, (n.x + 1.0f) / 2.0f * sw, (n.y + 1.0f) / 2.0f * sh};
  };
  const Corner centre = corner({0.0f, 0.0f});
  // Neighbouring points share a triangle with the centre, so count points give count - 1
  // triangles. Writing the test as i + 1 < count also keeps a count of 0 from wrapping round.
  for (size_t i = 0; i + 1 < static_cast<size_t>(fan.count); ++i) {
    Triangle(s, centre, corner(fan.points[i]), corner(fan.points[i + 1]), rgba);
  }
}

void WebGlBatch::DrawWorldItem(const DrawItem& item, const engine::Rect& view,
                               float pixelsPerUnit) {
  if (item.sprite == nullptr || item.color.a <= 0.0f) {
    return;
  }
  Source s;
  if (!Resolve(*item.sprite, s)) {
    return;
  }
  const engine::WorldQuad quad = engine::WorldQuadOf(item, view, pixelsPerUnit, map_);
  // World items have no mask, and a clip may remain from the UI items of the region built before.
  clipped_ = false;
  // The angle changes sign because Blit turns clockwise; quad.hang is the pivot, measured from the
  // rectangle's corner.
  Blit(s, 0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height), quad.rect,
       -item.rotation, quad.hang.x, quad.hang.y, item.flipX, item.flipY, item.color);
  ++stats_.drawn;
}

void WebGlBatch::DrawImage(const DrawItem& item) {
  if (item.color.a <= 0.0f) {
    return;
  }
  const auto* image = static_cast<const engine::Image*>(item.source);
  const OutputRect dst = map_.ToOutput(UnturnedRect(item));
  if (dst.w <= 0.0f || dst.h <= 0.0f) {
    return;
  }
  // The plain picture is the default, and Resolve replaces it when the item has a sprite.
  Source s = Plain();
  if (item.sprite != nullptr && !Resolve(*item.sprite, s)) {
    return;
  }
  const engine::ImageFill fill = engine::FillOf(image, dst);
  // A horizontal or vertical fill only narrows the clip. The quad keeps its full size, so the
  // picture is cut off rather than squeezed.
  if (fill.shape == engine::ImageFill::Shape::Hidden ||
      !SetClip(item.clipped, item.clip, fill.cut())) {
    return;
  }
  if (fill.shape == engine::ImageFill::Shape::Radial) {
    RadialFill(s, dst, fill.amount, item.color);
    ++stats_.drawn;
    return;
  }
  const float corner = engine::CornerRadius(item, s.border, map_);
  const auto sw = static_cast<float>(s.width);
  const auto sh = static_cast<float>(s.height);
  if (item.sprite == nullptr && corner <= 0.0f) {
    // A plain fill: the plain texture's opaque middle.
    const float quarter = static_cast<float>(kPlainSize) / 4.0f;
    Blit(s, quarter, quarter, 2.0f * quarter, 2.0f * quarter, dst, 0.0f, 0.0f, 0.0f, false, false,
         item.color);
  } else if (s.border > 0 && corner > 0.0f && item.rotation == 0.0f) {
    // Needs a border, a corner size and no rotation; a turned image is stretched as one quad below
    // instead.
    NineSlice(s, dst, corner, item.color);
  } else {
    const engine::Vector2 pivot = map_.ToOutput(item.position.x, item.position.y);
    // Blit wants the pivot relative to dst: a pivot at 120 with dst.x at 100 is passed as 20.
    Blit(s, 0.0f, 0.0f, sw, sh, dst, -item.rotation, pivot.x - dst.x, pivot.y - dst.y, item.flipX,
         item.flipY, item.color);
  }
  ++stats_.drawn;
}

void WebGlBatch::DrawText(const DrawItem& item) {
  const auto* text = static_cast<const engine::Text*>(item.source);
  const engine::TextRaster raster = engine::RasterOf(item, map_.scaleY);
  // These tests come before the text source is asked, so a label that cannot show takes no room in
  // its page.
  if (text == nullptr || item.color.a <= 0.0f || raster.size <= 0 || text->text().empty()) {
    return;
  }
  // This call may empty the page and make earlier entries stale, which Build notices by the
  // changed reset count.
  const WebTextEntry* e = texts_->Text(text->text(), raster);
  if (e == nullptr || e->width <= 0 || e->height <= 0) {
    return;
  }
  const auto w = static_cast<float>(e->width);
  const auto ht = static_cast<float>(e->height);
  const OutputRect box = map_.ToOutput(UnturnedRect(item));
  const engine::Vector2 at = engine::TextCorner(text->alignment, box.x, box.y, box.w, box.h, w, ht);
  // The target has the picture's own size, so an unturned label is drawn one texel to one output
  // pixel; the box and alignment only decide where it goes.
  const OutputRect dst{at.x, at.y, w, ht};
  const engine::Vector2 pivot = map_.ToOutput(item.position.x, item.position.y);
  if (!SetClip(item.clipped, item.clip, nullptr)) {
    return;
  }
  const Source s{WebGlPage::Texts,    e->x, e->y, e->width, e->height, 0, textures_.textWidth,
                 textures_.textHeight};
  Blit(s, 0.0f, 0.0f, w, ht, dst, -item.rotation, pivot.x - dst.x, pivot.y - dst.y, false, false,
       item.color);
  ++stats_.drawn;
}

}  // namespace platform
