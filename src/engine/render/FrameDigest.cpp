/*
 * Reduces draw items and frames to 64-bit digests by folding each field into a running hash, and
 * uses such digests to find how much of the bottom of the world can stay cached. StillLayers
 * compares each layer's digest with the one from the previous call, so it must be fed frame after
 * frame, with items sorted by sorting order. Sprites are hashed by address, which makes digests
 * comparable only within one run of the process.
 */
#include "engine/render/FrameDigest.h"

#include <cstring>
#include <functional>
#include <string_view>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

uint64_t FrameDigest::Mix(uint64_t seed, uint64_t value) {
  // The 64-bit finaliser of MurmurHash3 over the running value: cheap, and a change in any bit of
  // any field spreads over the whole digest.
  uint64_t h = seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

uint64_t FrameDigest::MixFloat(uint64_t seed, float value) {
  // -0 and 0 draw the same.
  const float drawn = value == 0.0f ? 0.0f : value;
  uint32_t bits = 0;
  // Copying the bytes is the well-defined way to read a float's bit pattern; a pointer cast would
  // break the aliasing rules.
  std::memcpy(&bits, &drawn, sizeof bits);
  return Mix(seed, bits);
}

// The sequence number, bounds and cell are left out. Sequence numbers shift when an earlier object
// appears, and including them would make untouched layers look changed.
uint64_t FrameDigest::OfItem(const DrawItem& item) {
  uint64_t h = Mix(static_cast<uint64_t>(item.kind), reinterpret_cast<uintptr_t>(item.sprite));
  for (float f :
       {item.color.r, item.color.g, item.color.b, item.color.a, item.position.x, item.position.y,
        item.size.x, item.size.y, item.pivot.x, item.pivot.y, item.rotation, item.pixelScale}) {
    h = MixFloat(h, f);
  }
  h = Mix(h, (item.flipX ? 1u : 0u) | (item.flipY ? 2u : 0u) | (item.clipped ? 4u : 0u));
  // Going through uint32_t keeps a negative order in the low 32 bits: -1 becomes 0xFFFFFFFF
  // instead of being sign-extended.
  h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(item.sortingOrder)));
  // The clip rectangle counts only when it is applied, so differing values in an unclipped item do
  // not alter the digest.
  if (item.clipped) {
    for (float f : {item.clip.x, item.clip.y, item.clip.width, item.clip.height}) {
      h = MixFloat(h, f);
    }
  }
  if (item.kind == DrawKind::Image) {
    const auto* image = static_cast<const Image*>(item.source);
    // Packs two enums into one value, type 1 with method 2 giving 10. This stays unambiguous while
    // fill methods are below 8; the text case below likewise needs alignments below 16.
    h = Mix(h, static_cast<uint64_t>(image->type) * 8 + static_cast<uint64_t>(image->fillMethod));
    h = MixFloat(h, image->fillAmount());
  } else if (item.kind == DrawKind::Text) {
    const auto* text = static_cast<const Text*>(item.source);
    h = Mix(h, std::hash<std::string_view>{}(text->text()));
    h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(text->fontSize)) * 16 +
                   static_cast<uint64_t>(text->alignment));
  }
  return h;
}

uint64_t FrameDigest::OfItems(std::span<const DrawItem> items) {
  uint64_t h = Mix(0, items.size());
  for (const DrawItem& item : items) {
    h = Mix(h, OfItem(item));
  }
  return h;
}

namespace {

// The whole frame's part: the camera's view, the clear colour and the screen size.
uint64_t WithFrame(uint64_t h, const Rect& view, int screenWidth, int screenHeight, Color clear) {
  for (float f : {view.x, view.y, view.width, view.height, clear.r, clear.g, clear.b}) {
    h = FrameDigest::MixFloat(h, f);
  }
  // Width fills the high half and height the low half, so 1920 by 1080 and 1080 by 1920 differ.
  return FrameDigest::Mix(h, (static_cast<uint64_t>(static_cast<uint32_t>(screenWidth)) << 32) |
                                 static_cast<uint32_t>(screenHeight));
}

}  // namespace

// Must fold in the same way as OfItems, count first and then each digest in order, or the two
// OfFrame overloads would disagree on the same frame.
uint64_t FrameDigest::OfDigests(std::span<const uint64_t> items) {
  uint64_t h = Mix(0, items.size());
  for (const uint64_t item : items) {
    h = Mix(h, item);
  }
  return h;
}

uint64_t FrameDigest::OfFrame(std::span<const uint64_t> world, std::span<const uint64_t> ui,
                              const Rect& view, int screenWidth, int screenHeight, Color clear) {
  return WithFrame(Mix(OfDigests(world), OfDigests(ui)), view, screenWidth, screenHeight, clear);
}

uint64_t FrameDigest::OfFrame(const DrawList& list, const Rect& view, int screenWidth,
                              int screenHeight, Color clear) {
  return WithFrame(Mix(OfItems(list.world()), OfItems(list.ui())), view, screenWidth, screenHeight,
                   clear);
}

StillLayers::Result StillLayers::Update(std::span<const DrawItem> world, double now) {
  return Feed(world, nullptr, now);
}

StillLayers::Result StillLayers::Update(std::span<const DrawItem> world,
                                        std::span<const uint64_t> digests, double now) {
  // Digests that do not match the items in number are ignored, and Feed works them out itself.
  return Feed(world, digests.size() == world.size() ? digests.data() : nullptr, now);
}

StillLayers::Result StillLayers::Feed(std::span<const DrawItem> world, const uint64_t* digests,
                                      double now) {
  if (now < 0.0) {
    // The first call without a time counts as 0 s and the seventh as 6/60 = 0.1 s. Calls with a
    // time advance the counter too.
    now = static_cast<double>(fed_) / 60.0;
  }
  ++fed_;
  next_.clear();
  Result result;
  bool still = true;
  uint64_t prefix = 0;
  size_t begin = 0;
  size_t seen = 0;  // layers_ entries matched so far: both lists run in sorting order
  while (begin < world.size()) {
    const int order = world[begin].sortingOrder;
    size_t end = begin;
    uint64_t digest = FrameDigest::Mix(0, static_cast<uint64_t>(static_cast<uint32_t>(order)));
    while (end < world.size() && world[end].sortingOrder == order) {
      digest = FrameDigest::Mix(digest, digests ? digests[end] : FrameDigest::OfItem(world[end]));
      ++end;
    }
    // Skips layers that no longer exist. Both lists ascend, so one forward pass matches them all.
    while (seen < layers_.size() && layers_[seen].order < order) {
      ++seen;
    }
    const Layer* before =
        seen < layers_.size() && layers_[seen].order == order ? &layers_[seen] : nullptr;
    const bool changed = before != nullptr && before->digest != digest;
    // With changes at 1.00 s and 1.05 s, the second comes 0.05 s after the first and counts as
    // animating. A layer's first change never does, as its lastChange is still -1e300.
    const bool animating = changed && now - before->lastChange < kAnimatingGap;
    // The cache holds an unbroken run from the bottom, so the first animating layer also ends it
    // for the layers above. The loop still goes on, to record their digests for the next call.
    if (still && animating) {
      still = false;
    }
    if (still) {
      prefix = FrameDigest::Mix(prefix, digest);
      result.items = end;
    }
    next_.push_back({order, digest, changed ? now : (before ? before->lastChange : -1e300)});
    begin = end;
  }
  result.digest = FrameDigest::Mix(prefix, result.items);
  // Swapping makes this frame's layers the reference for the next call and keeps the storage of
  // both vectors for reuse.
  layers_.swap(next_);
  return result;
}

}  // namespace engine
