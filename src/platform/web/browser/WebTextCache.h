#pragma once

#include <cstddef>
#include <string_view>

#include "engine/render/LruCache.h"
#include "engine/render/TextPictureKey.h"
#include "platform/web/WebGlBatch.h"

namespace platform {

// Textures of labels drawn by the browser's canvas text in the page's faces ("MergeGame Sans",
// DejaVu Sans, the desktop's face, then the face the page loaded for the language's Chinese,
// Japanese or Korean characters), kept while recently used (a bounded LRU): a label is rasterised
// and uploaded once, when it first shows or changes, and a steady frame draws its labels without
// any work. Texts are white and tinted when drawn, so a fading label keeps its texture.
//
// The lines are laid into the label's box as on the desktop (engine::FitText: wrapped where
// their script allows, smaller when they do not fit), measured with the page's advances; a line
// is DejaVu's height and the baseline its ascent, each rounded up, and the lines are aligned
// left, centre or right.
//
// Needs the WebGL context current on the calling thread.
class WebTextCache final : public WebTextSource {
 public:
  explicit WebTextCache(size_t capacity = 256);
  WebTextCache(const WebTextCache&) = delete;
  WebTextCache& operator=(const WebTextCache&) = delete;
  ~WebTextCache() override;

  const WebTextEntry* Text(std::string_view text, const engine::TextRaster& raster) override;

  // Deletes every entry and its texture. Called when the WebGL context is lost, deleting is only
  // giving the names back (the textures went with the context), and the page's GL table keeps
  // none of them.
  void Clear();

  size_t size() const { return cache_.size(); }
  // Rasterisations so far (cache misses).
  size_t rendered() const { return rendered_; }

 private:
  struct DeleteTexture {
    void operator()(WebTextEntry& entry) const;
  };

  // The text's picture; an entry without a texture when the page cannot draw it.
  WebTextEntry Render(const engine::TextPictureKey& key);

  engine::LruCache<engine::TextPictureKey, WebTextEntry, engine::TextPictureHash, DeleteTexture>
      cache_;
  size_t rendered_ = 0;
};

}  // namespace platform
