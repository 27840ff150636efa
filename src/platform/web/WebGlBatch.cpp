#include "platform/web/WebGlBatch.h"

#include <algorithm>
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

void WebGlBatch::Build(const engine::DrawList& list, const engine::Rect* view, float pixelsPerUnit,
                       const engine::Screen& screen, float outputWidth, float outputHeight,
                       const AtlasArt* art, const WebGlTextures& textures, WebTextSource& texts) {
  vertices_.clear();
  draws_.clear();
  stats_ = {};
  art_ = art;
  textures_ = textures;
  texts_ = &texts;
  map_ = engine::OutputMap::Of(screen.width(), screen.height(), outputWidth, outputHeight);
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

bool WebGlBatch::Resolve(const engine::Sprite& sprite, Source& out) {
  if (!sprite.texture) {
    // Sprites the art did not hand out (a library's fallback): found by name once.
    const AtlasRegion* found = art_ != nullptr ? art_->Region(sprite.name) : nullptr;
    if (found != nullptr) {
      sprite.texture = std::make_shared<AtlasRegion>(*found);
    } else {
      engine::Log::Error("render: cannot draw sprite '" + sprite.name +
                         "': the atlas has no picture of that name");
      sprite.texture = missing_;
    }
  }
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

WebGlBatch::Source WebGlBatch::Plain() const {
  return {textures_.plain, 0, 0, kPlainSize, kPlainSize, kPlainRadius, kPlainSize, kPlainSize};
}

void WebGlBatch::Use(uint32_t texture) {
  if (!draws_.empty()) {
    const WebGlDraw& last = draws_.back();
    if (last.texture == texture && last.scissor == scissor_ &&
        (!scissor_ || (last.x == scissorRect_.x && last.y == scissorRect_.y &&
                       last.width == scissorRect_.w && last.height == scissorRect_.h))) {
      return;
    }
    if (last.count == 0) {
      draws_.pop_back();  // a run that drew nothing gives way
    }
  }
  WebGlDraw draw;
  draw.texture = texture;
  draw.scissor = scissor_;
  draw.x = scissorRect_.x;
  draw.y = scissorRect_.y;
  draw.width = scissorRect_.w;
  draw.height = scissorRect_.h;
  draw.first = static_cast<uint32_t>(vertices_.size());
  draws_.push_back(draw);
}

bool WebGlBatch::SetClip(bool clipped, const engine::Rect& clip, const OutputRect* cut) {
  const engine::ItemClip c = engine::ClipOf(clipped, clip, cut, map_);
  scissor_ = c.clipped;
  if (c.clipped) {
    scissorRect_ = c.rect;
  }
  return !c.clipped || !c.rect.empty();
}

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

void WebGlBatch::Blit(const Source& s, float sx, float sy, float sw, float sh, const OutputRect& to,
                      float angle, float pivotX, float pivotY, bool flipX, bool flipY,
                      Color color) {
  if (to.w <= 0.0f || to.h <= 0.0f) {
    return;
  }
  Use(s.texture);
  const uint8_t rgba[4] = {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                           ColorByte(color.a)};
  // Texel corners, mirrored as asked.
  float u0 = sx, u1 = sx + sw, v0 = sy, v1 = sy + sh;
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
      x[i] = to.x + pivotX + dx * c - dy * sn;
      y[i] = to.y + pivotY + dx * sn + dy * c;
    }
  }
  for (int i : {0, 1, 2, 0, 2, 3}) {
    Vertex(s, x[i], y[i], texels[i][0], texels[i][1], rgba);
  }
}

void WebGlBatch::NineSlice(const Source& s, const OutputRect& dst, float corner, Color color) {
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
  auto vertex = [&](engine::Vector2 n) {
    const engine::Vector2 at = engine::RadialFan::At(dst, n);
    Vertex(s, at.x, at.y, (n.x + 1.0f) / 2.0f * sw, (n.y + 1.0f) / 2.0f * sh, rgba);
  };
  Use(s.texture);
  for (size_t i = 0; i + 1 < static_cast<size_t>(fan.count); ++i) {
    vertex({0.0f, 0.0f});
    vertex(fan.points[i]);
    vertex(fan.points[i + 1]);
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
  scissor_ = false;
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
  Source s = Plain();
  if (item.sprite != nullptr && !Resolve(*item.sprite, s)) {
    return;
  }
  const engine::ImageFill fill = engine::FillOf(image, dst);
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
    NineSlice(s, dst, corner, item.color);
  } else {
    const engine::Vector2 pivot = map_.ToOutput(item.position.x, item.position.y);
    Blit(s, 0.0f, 0.0f, sw, sh, dst, -item.rotation, pivot.x - dst.x, pivot.y - dst.y, item.flipX,
         item.flipY, item.color);
  }
  ++stats_.drawn;
}

void WebGlBatch::DrawText(const DrawItem& item) {
  const auto* text = static_cast<const engine::Text*>(item.source);
  const engine::TextRaster raster = engine::RasterOf(item, map_.scaleY);
  if (text == nullptr || item.color.a <= 0.0f || raster.size <= 0 || text->text().empty()) {
    return;
  }
  const WebTextEntry* e = texts_->Text(text->text(), raster);
  if (e == nullptr || e->width <= 0 || e->height <= 0) {
    return;
  }
  const auto w = static_cast<float>(e->width);
  const auto ht = static_cast<float>(e->height);
  const OutputRect box = map_.ToOutput(UnturnedRect(item));
  const engine::Vector2 at = engine::TextCorner(text->alignment, box.x, box.y, box.w, box.h, w, ht);
  const OutputRect dst{at.x, at.y, w, ht};
  const engine::Vector2 pivot = map_.ToOutput(item.position.x, item.position.y);
  if (!SetClip(item.clipped, item.clip, nullptr)) {
    return;
  }
  const Source s{e->texture, 0, 0, e->width, e->height, 0, e->width, e->height};
  Blit(s, 0.0f, 0.0f, w, ht, dst, -item.rotation, pivot.x - dst.x, pivot.y - dst.y, false, false,
       item.color);
  ++stats_.drawn;
}

}  // namespace platform
