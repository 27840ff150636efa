/*
 * Runs a batch's draws on a WebGL 1 canvas where a frame may repaint just some rectangles, so the
 * rest of the picture has to survive from frame to frame. The Picture mode says how: the canvas
 * keeps its own pixels, a framebuffer holds them and is copied to the canvas, or each frame is
 * drawn whole. Usable comes first in a frame, since it makes the context current and remakes lost
 * objects; Submit then draws, and Read fetches the pixels back. Atlas and texts sit on two texture
 * units at once, so a draw can mix them without a rebind.
 */
#include "platform/web/browser/WebGlSurface.h"

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "platform/art/AtlasArt.h"

namespace {

// Uploads the atlas picture the page decoded (Module.mergegameAtlas, an ImageBitmap with
// straight alpha) into a new texture of the current context, premultiplied on the way (through a
// 2D canvas, whose pixels are premultiplied already), and gives its name in Emscripten's GL table
// and its size in out[0..1]; 0 when the page has no atlas.
// clang-format off
EM_JS(int, mergegame_upload_atlas, (int* out), {
  var bitmap = Module.mergegameAtlas;
  if (!bitmap || typeof GLctx == "undefined" || !GLctx) {
    // 0 names no texture in GL, so it serves as the failure answer. GLctx is Emscripten's current
    // context, so the caller makes one current first.
    return 0;
  }
  var canvas = document.createElement("canvas");
  canvas.width = bitmap.width;
  canvas.height = bitmap.height;
  var ctx = canvas.getContext("2d");
  if (!ctx) {
    return 0;
  }
  ctx.drawImage(bitmap, 0, 0);
  var gl = GLctx;
  var texture = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
  gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, canvas);
  gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  var id = GL.getNewId(GL.textures);
  texture.name = id;
  GL.textures[id] = texture;
  HEAP32[out >> 2] = bitmap.width;
  HEAP32[(out >> 2) + 1] = bitmap.height;
  return id;
});
// clang-format on

constexpr const char* kVertexShader = R"(
attribute vec2 position;
attribute vec2 texel;
attribute vec4 tint;
attribute float page;
uniform vec2 screen;
varying vec2 uv;
varying vec4 colour;
varying float fromTexts;
void main() {
  vec2 clip = position / screen * 2.0 - 1.0;
  gl_Position = vec4(clip.x, -clip.y, 0.0, 1.0);
  uv = texel;
  colour = vec4(tint.rgb * tint.a, tint.a);
  fromTexts = page;
}
)";

// Texel coordinates in a 2048-texel page need more than mediump's ten bits where a GPU has
// them.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D atlas;
uniform sampler2D texts;
varying vec2 uv;
varying vec4 colour;
varying float fromTexts;
void main() {
  vec4 texel = fromTexts > 0.5 ? texture2D(texts, uv) : texture2D(atlas, uv);
  gl_FragColor = texel * colour;
}
)";

// Returns the shader's name, or 0 with the driver's log in error. A shader that fails is deleted
// here, so the caller has nothing to release for it.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[512] = {0};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("render: a WebGL shader does not compile (") + log + ")";
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// 24576 vertices, or 8192 triangles, before Submit has to grow the buffer.
constexpr size_t kFirstVertices = 6 * 4096;
// Two triangles that cover the canvas, for copying the framebuffer onto it.
constexpr size_t kCopyVertices = 6;

}  // namespace

namespace platform {

std::unique_ptr<WebGlSurface> WebGlSurface::Create(const AtlasArt& art, const char* canvasSelector,
                                                   Picture picture, std::string& error) {
  std::unique_ptr<WebGlSurface> surface(new WebGlSurface());
  // Set before Init, which chooses the context's preserveDrawingBuffer from it; that attribute
  // cannot be changed once the context exists.
  surface->picture_ = picture;
  if (!surface->Init(art, canvasSelector, error)) {
    return nullptr;
  }
  return surface;
}

// Follows the mode in force: once a framebuffer has been refused, the answer changes from
// "webgl-framebuffer" to "webgl-whole".
const char* WebGlSurface::name() const {
  switch (picture_) {
    case Picture::Framebuffer:
      return "webgl-framebuffer";
    case Picture::Whole:
      return "webgl-whole";
    case Picture::DrawingBuffer:
      break;
  }
  return "webgl";
}

bool WebGlSurface::Init(const AtlasArt& art, const char* canvasSelector, std::string& error) {
  // Only the address is kept, and CreateResources reads the art again after each restore, so the
  // art must outlive the surface.
  art_ = &art;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_TRUE;
  // The kept picture in the canvas itself: the browser keeps the buffer's pixels after showing
  // them instead of handing out a cleared one.
  attributes.preserveDrawingBuffer = picture_ == Picture::DrawingBuffer ? EM_TRUE : EM_FALSE;
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  context_ = emscripten_webgl_create_context(canvasSelector, &attributes);
  // Emscripten gives errors as zero or negative numbers. context_ is set back to 0 once the
  // message is built, and the destructor then has nothing to undo.
  if (context_ <= 0) {
    error = std::string("render: no WebGL on the canvas ") + canvasSelector + " (error " +
            std::to_string(context_) + ")";
    context_ = 0;
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  // The destructor needs the same selector to remove the callbacks.
  canvas_ = canvasSelector;
  // this travels as a bare pointer, so the surface must stay at its address until the destructor
  // takes the callbacks off; Create puts it on the heap for its whole life.
  emscripten_set_webglcontextlost_callback(
      canvas_.c_str(), this, EM_FALSE, [](int, const void*, void* self) -> EM_BOOL {
        auto* surface = static_cast<WebGlSurface*>(self);
        surface->lost_ = true;
        // The objects went with the context, but Emscripten's tables still hold their names, and
        // every loss would leave a program, a buffer and textures behind. Deleting now, while
        // the context is lost, only gives the names back; after the restore the same calls would
        // be errors of the new context (the objects are not its own).
        surface->DeleteResources();
        return EM_TRUE;  // the default would refuse the context back
      });
  // Only raises a flag; Usable does the rebuilding at the next frame, where a failure can be
  // logged and answered.
  emscripten_set_webglcontextrestored_callback(canvas_.c_str(), this, EM_FALSE,
                                               [](int, const void*, void* self) -> EM_BOOL {
                                                 static_cast<WebGlSurface*>(self)->restored_ = true;
                                                 return EM_TRUE;
                                               });
  return CreateResources(error);
}

void WebGlSurface::BufferSize(int& width, int& height) const {
  emscripten_webgl_get_drawing_buffer_size(context_, &width, &height);
}

// Builds every GL object but the framebuffer, which Submit makes when it first knows the size.
// Runs at start and after each restore, on the context that is current, and sets all the GL state
// a new context lacks.
bool WebGlSurface::CreateResources(std::string& error) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  // After a vertex failure the fragment shader is not tried, so error keeps the first reason.
  const GLuint fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
  if (fragment == 0) {
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  // Bound before linking, when locations are fixed; the four indices are the ones used for the
  // vertex layout below.
  glBindAttribLocation(program_, 0, "position");
  glBindAttribLocation(program_, 1, "texel");
  glBindAttribLocation(program_, 2, "tint");
  glBindAttribLocation(program_, 3, "page");
  glLinkProgram(program_);
  // Attached shaders live on until the program is deleted, so their names can go now.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    error = "render: the WebGL program does not link";
    return false;
  }
  glUseProgram(program_);
  screenUniform_ = glGetUniformLocation(program_, "screen");
  // The samplers get texture units, not texture names: unit 0 for the atlas, unit 1 for the texts.
  // Submit binds the textures to match.
  glUniform1i(glGetUniformLocation(program_, "atlas"), 0);
  glUniform1i(glGetUniformLocation(program_, "texts"), 1);

  // The upload binds its texture to whichever unit is active, so unit 0 is selected first.
  glActiveTexture(GL_TEXTURE0);
  int size[2] = {0, 0};
  const int atlas = mergegame_upload_atlas(size);
  if (atlas <= 0) {
    error = "render: the page has no atlas picture (Module.mergegameAtlas)";
    return false;
  }
  // The index places pictures by pixel in an atlas of its own size; a picture of another size
  // would show the wrong parts.
  if (size[0] != art_->width() || size[1] != art_->height()) {
    error = "render: the atlas picture is " + std::to_string(size[0]) + "x" +
            std::to_string(size[1]) + ", its index says " + std::to_string(art_->width()) + "x" +
            std::to_string(art_->height());
    return false;
  }
  atlas_ = static_cast<uint32_t>(atlas);
  if (!texts_.Create(WebTextPage::Target::Texture)) {
    error = "render: no texture for the texts' page";
    return false;
  }
  textures_.atlasWidth = size[0];
  textures_.atlasHeight = size[1];
  textures_.textWidth = WebTextPage::kWidth;
  textures_.textHeight = WebTextPage::kHeight;
  // The plain spot lies inside the texts' page, so it needs neither a texture nor a unit of its
  // own.
  textures_.plainX = WebTextPage::kPlainAt;
  textures_.plainY = WebTextPage::kPlainAt;

  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  buffer_ = buffer;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  bufferBytes_ = sizeof(WebGlVertex) * kFirstVertices;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_DYNAMIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(WebGlVertex));
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
  }
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(WebGlVertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(WebGlVertex, u)));
  // GL_TRUE scales colour bytes to 0..1, so 255 becomes 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(WebGlVertex, r)));
  // Not scaled, unlike the colour: a byte of 1 must arrive as 1.0 to pass the shader's test
  // against 0.5. Scaled, it would be 1/255 and select the atlas.
  glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(WebGlVertex, page)));

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // ONE because the colours already carry their alpha: (0.5, 0, 0, 0.5) over white gives (1, 0.5,
  // 0.5).
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  frameWidth_ = 0;
  frameHeight_ = 0;
  return true;
}

// Call it before the other drawing calls of a frame. remade tells the caller that the objects are
// new and the kept picture is gone, so a partial repaint would not be enough.
bool WebGlSurface::Usable(bool& remade) {
  remade = false;
  if (restored_) {
    // The old context's names were given back when it was lost; everything is made anew.
    lost_ = false;
    // Lowered before the attempt, so a failed rebuild is not tried again at each frame but at the
    // next restore event.
    restored_ = false;
    emscripten_webgl_make_context_current(context_);
    std::string error;
    if (!CreateResources(error)) {
      engine::Log::Error(error + " (after the WebGL context came back)");
      lost_ = true;  // drawn no more: better than drawing with missing textures
      return false;
    }
    remade = true;
  }
  if (!lost_) {
    // Later calls such as Submit do not select the context themselves and depend on this.
    emscripten_webgl_make_context_current(context_);
  }
  return !lost_;
}

WebGlSurface::~WebGlSurface() {
  if (context_ == 0) {
    return;
  }
  // A later event would otherwise call back into a destroyed surface.
  emscripten_set_webglcontextlost_callback(canvas_.c_str(), nullptr, EM_FALSE, nullptr);
  emscripten_set_webglcontextrestored_callback(canvas_.c_str(), nullptr, EM_FALSE, nullptr);
  // When the context is lost, the callback has already deleted the objects.
  if (!lost_) {
    DeleteResources();
  }
  // The context goes with the page.
}

void WebGlSurface::DeleteResources() {
  emscripten_webgl_make_context_current(context_);
  texts_.Clear();
  const GLuint textures[2] = {atlas_, frameTexture_};
  // GL ignores the name 0, so this holds in the modes without a frame texture and when creation
  // stopped halfway.
  glDeleteTextures(2, textures);
  if (framebuffer_ != 0) {
    const GLuint framebuffer = framebuffer_;
    glDeleteFramebuffers(1, &framebuffer);
  }
  const GLuint buffer = buffer_;
  glDeleteBuffers(1, &buffer);
  glDeleteProgram(program_);
  // Every name and size is reset, so a second call finds nothing to delete and EnsureFramebuffer
  // does not take the old size for a live framebuffer.
  atlas_ = 0;
  framebuffer_ = 0;
  frameTexture_ = 0;
  frameWidth_ = 0;
  frameHeight_ = 0;
  buffer_ = 0;
  bufferBytes_ = 0;
  program_ = 0;
  screenUniform_ = -1;
}

void WebGlSurface::Resize(int, int) {
  // The drawing buffer follows the canvas; the page's framebuffer is remade at the next frame.
}

// Gives Submit a framebuffer of exactly this size, reusing the present one when it fits. A new one
// holds nothing of the old picture, so the frame that follows has to cover it all. False means the
// mode has been switched and the canvas is the target.
bool WebGlSurface::EnsureFramebuffer(int width, int height) {
  if (framebuffer_ != 0 && frameWidth_ == width && frameHeight_ == height) {
    return true;
  }
  // Freed before the new pair is made, so two full pictures are not held at once.
  if (framebuffer_ != 0) {
    const GLuint framebuffer = framebuffer_;
    glDeleteFramebuffers(1, &framebuffer);
    const GLuint texture = frameTexture_;
    glDeleteTextures(1, &texture);
    framebuffer_ = 0;
    frameTexture_ = 0;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Copied texel for pixel: nearest.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // Drawing into the framebuffer now writes this texture, which Submit later samples for the copy.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Making the texture took over unit 0, so the atlas goes back there.
  glBindTexture(GL_TEXTURE_2D, atlas_);
  if (!complete) {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    engine::Log::Error("render: WebGL refuses a framebuffer of " + std::to_string(width) + "x" +
                       std::to_string(height) + "; every frame is drawn whole");
    // Switching the mode also stops later frames from asking again for what was refused.
    picture_ = Picture::Whole;
    return false;
  }
  // Stored only once complete, so the fields describe a usable framebuffer or none.
  framebuffer_ = framebuffer;
  frameTexture_ = texture;
  frameWidth_ = width;
  frameHeight_ = height;
  return true;
}

// Draws one frame in three steps: upload the vertices, repaint the batch's areas in the target,
// and, with a framebuffer, copy that whole picture to the canvas. The caller must have had true
// from Usable.
void WebGlSurface::Submit(const WebGlBatch& batch, engine::Color clear, int width, int height) {
  // Settled first, since it may change picture_ and the texture bindings that the code below sets
  // up.
  const bool own = picture_ == Picture::Framebuffer && EnsureFramebuffer(width, height);
  const std::vector<WebGlVertex>& vertices = batch.vertices();
  const size_t frameVertices = vertices.size();
  std::array<WebGlVertex, kCopyVertices> copy{};
  if (own) {
    // The kept picture onto the canvas: a quad over the output, rows flipped (a texture's first
    // row is the framebuffer's bottom one).
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // Each row is x, y, u, v. The top left corner (0, 0) takes v = 1, the texture's last row,
    // because the shader's flip put the frame's top there.
    const float corners[kCopyVertices][4] = {{0, 0, 0, 1}, {w, 0, 1, 1}, {w, h, 1, 0},
                                             {0, 0, 0, 1}, {w, h, 1, 0}, {0, h, 0, 0}};
    for (size_t i = 0; i < kCopyVertices; ++i) {
      copy[i].x = corners[i][0];
      copy[i].y = corners[i][1];
      copy[i].u = corners[i][2];
      copy[i].v = corners[i][3];
    }
  }
  calls_ = 0;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const size_t bytes = frameVertices * sizeof(WebGlVertex);
  // The copy's six vertices follow the frame's in the same buffer, so both are uploaded before any
  // drawing.
  const size_t needed = bytes + (own ? sizeof copy : 0);
  if (needed > bufferBytes_) {
    // glBufferData drops the old contents, so growing comes before the uploads. Doubling keeps it
    // rare: from 24576 vertices, a need of 30000 makes room for 49152.
    bufferBytes_ = std::max(needed, bufferBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  }
  if (own) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(bytes),
                    static_cast<GLsizeiptr>(sizeof copy), copy.data());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, own ? framebuffer_ : 0);
  glViewport(0, 0, width, height);
  glUseProgram(program_);
  glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
  // The texts go on unit 1, then unit 0 is selected again, because other code here binds the atlas
  // and the frame texture on the active unit.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, texts_.texture());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  bool scissor = false;
  for (const WebGlDraw& draw : batch.draws()) {
    if (draw.scissor != scissor) {
      if (draw.scissor) {
        glEnable(GL_SCISSOR_TEST);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      scissor = draw.scissor;
    }
    if (draw.scissor) {
      // GL counts rows from the bottom.
      glScissor(draw.rect.x, height - (draw.rect.y + draw.rect.h), draw.rect.w, draw.rect.h);
    }
    // Clears inside the loop because glClear obeys the scissor: a clipped draw wipes just its own
    // rectangle, and the kept pixels around it stay. A draw without scissor wipes the whole
    // target.
    glClear(GL_COLOR_BUFFER_BIT);
    // A draw without vertices has still cleared its area, which is how something that vanished is
    // erased.
    if (draw.count > 0) {
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(draw.first), static_cast<GLsizei>(draw.count));
      ++calls_;
    }
  }
  // Off before the copy, which has to reach the whole canvas and not just the last rectangle.
  glDisable(GL_SCISSOR_TEST);
  if (own) {
    // The target must change before the frame texture is sampled: GL does not allow reading a
    // texture that is being drawn into.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The copy replaces the canvas's pixels, so nothing of what was there may mix in.
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, frameTexture_);
    // Starts right after the frame's vertices: with 600 of them, the quad is vertices 600 to 605.
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(frameVertices),
                 static_cast<GLsizei>(kCopyVertices));
    ++calls_;
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glEnable(GL_BLEND);
  }
}

// Fills rgba with the picture, top row first, four bytes a pixel. The context must be current. In
// a mode that does not keep the canvas's pixels, read in the same turn as Submit, before the
// browser shows the frame and may clear the buffer.
bool WebGlSurface::Read(std::vector<uint8_t>& rgba, int width, int height) {
  if (lost_ || width <= 0 || height <= 0) {
    return false;
  }
  // Reads the kept picture itself when there is one, since the canvas's buffer may already have
  // been cleared after showing.
  const bool own = picture_ == Picture::Framebuffer && framebuffer_ != 0;
  glBindFramebuffer(GL_FRAMEBUFFER, own ? framebuffer_ : 0);
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Rows of width * 4 bytes fit GL's default packing alignment of 4, so no padding appears between
  // them.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL reads rows from the bottom.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> swap(row);
  // Swaps rows from both ends towards the middle: with 5 rows, 0 with 4 and 1 with 3, while row 2
  // stays. A height of 1 swaps nothing.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return true;
}

}  // namespace platform
