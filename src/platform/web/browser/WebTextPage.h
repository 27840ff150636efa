#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/LruCache.h"
#include "engine/render/TextPictureKey.h"
#include "platform/web/ShelfPacker.h"
#include "platform/web/WebGlBatch.h"

namespace platform {

// The page the labels are packed into (a WebGL texture, or a 2D canvas for a renderer that draws
// with the canvas's 2D context), drawn by the browser's canvas text in the page's faces
// ("MergeGame Sans", DejaVu Sans, the desktop's face, then the face the page loaded for the
// language's Chinese, Japanese or Korean characters: web/mergegame.js): a label is rasterised and
// copied into its place once, when it first shows or changes, and a steady frame draws its labels
// without any work. Texts are white and tinted when drawn, so a fading label keeps its picture. The
// page's top-left corner holds the plain picture of sprite-less images, so a frame's labels, panels
// and plain images share one texture.
//
// Places come from a ShelfPacker; when the page is full it is emptied and the labels still on
// screen are placed again as they are asked for (resets() tells the batch). Each label is copied
// with a clear pixel around it, which also wipes what an emptied page still held there, so
// filtering never reaches a neighbour.
//
// The lines are laid into the label's box as on the desktop (engine::FitText: wrapped where
// their script allows, smaller when they do not fit), measured with the page's advances; a line
// is DejaVu's height and the baseline its ascent, each rounded up, the lines are aligned left,
// centre or right, and underlined when the text asks.
//
// A texture page needs the WebGL context current on the calling thread.
class WebTextPage final : public WebTextSource {
 public:
  enum class Target { Texture, Canvas };

  static constexpr int kWidth = 2048;
  static constexpr int kHeight = 2048;
  // The plain picture's texel corner, inside its own one-pixel edge (repeated outwards, so its
  // straight sides stay whole when filtered).
  static constexpr int kPlainAt = 1;

  WebTextPage();
  WebTextPage(const WebTextPage&) = delete;
  WebTextPage& operator=(const WebTextPage&) = delete;
  ~WebTextPage() override;

  // Makes the page (a texture of the current context, or the canvas Module.mergegameTextPage)
  // with the plain picture in it; false when it cannot.
  bool Create(Target target);
  // Forgets every label and the texture. Called when the WebGL context is lost, deleting is only
  // giving the name back (the texture went with the context), and the page's GL table keeps none
  // of it.
  void Clear();

  const WebTextEntry* Text(std::string_view text, const engine::TextRaster& raster) override;
  // The page has a new face (a language's): every label is drawn again, as it is next asked
  // for (the page is emptied, so resets() tells the batch).
  void Redraw();
  uint64_t resets() const override { return resets_; }

  uint32_t texture() const { return texture_; }
  size_t size() const { return entries_.size(); }
  // Rasterisations so far (labels not found in the page).
  size_t rendered() const { return rendered_; }

 private:
  // Empties the page (the plain picture stays).
  void Reset();
  // The text's picture placed in the page; an entry without area when it cannot be drawn.
  WebTextEntry Render(const engine::TextPictureKey& key);

  Target target_ = Target::Texture;
  bool made_ = false;
  uint32_t texture_ = 0;
  ShelfPacker packer_{kWidth, kHeight};
  // Far more labels than a page holds: entries leave only when the page is emptied.
  engine::LruCache<engine::TextPictureKey, WebTextEntry, engine::TextPictureHash> entries_;
  size_t rendered_ = 0;
  uint64_t resets_ = 0;
};

}  // namespace platform
