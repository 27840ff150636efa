/*
 * Draws the engine's draw list into a canvas with WebGL 1, and skips frames whose digest equals
 * the last one presented. Each frame first asks Usable, which also remakes the GL objects after a
 * context loss; then Draw lets the batch turn the list into vertices and replays its draws,
 * changing texture or scissor where needed. The browser's lost and restored callbacks talk to the
 * frame code through two flags. CreateResources and DeleteResources are the two ends of the
 * objects' life, at start, at a loss and at destruction.
 */
#include "platform/web/browser/WebGlRenderer.h"

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDigest.h"
#include "engine/render/Screen.h"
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
    // 0 names no texture in GL, so the caller can take it for failure. GLctx is Emscripten's
    // current context, so one must have been made current before this call.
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
uniform vec2 screen;
varying vec2 uv;
varying vec4 colour;
void main() {
  vec2 clip = position / screen * 2.0 - 1.0;
  gl_Position = vec4(clip.x, -clip.y, 0.0, 1.0);
  uv = texel;
  colour = vec4(tint.rgb * tint.a, tint.a);
}
)";

// Both factors are premultiplied, the tint by the vertex shader, so their product is too: a texel
// of (0.5, 0.5, 0.5, 0.5) under a white tint of alpha 0.5 gives 0.25 in all four channels.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 uv;
varying vec4 colour;
void main() {
  gl_FragColor = texture2D(picture, uv) * colour;
}
)";

// Returns the shader's name, or 0 with the driver's log in error; a failed shader is deleted here,
// so the caller has nothing to release for it. A log longer than the local array is cut.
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

}  // namespace

namespace platform {

// Two steps, because a constructor could not report a reason. On failure the half-made renderer is
// destroyed here, and the destructor copes with whatever stage Init reached.
std::unique_ptr<WebGlRenderer> WebGlRenderer::Create(GameArt& art, const char* canvasSelector,
                                                     std::string& error) {
  std::unique_ptr<WebGlRenderer> renderer(new WebGlRenderer());
  if (!renderer->Init(art, canvasSelector, error)) {
    engine::Log::Error(error);
    return nullptr;
  }
  return renderer;
}

bool WebGlRenderer::Init(GameArt& art, const char* canvasSelector, std::string& error) {
  // The pointer form of dynamic_cast gives null for another kind of art. The pointer is kept and
  // read again when the context is restored, so the art must outlive the renderer.
  art_ = dynamic_cast<const AtlasArt*>(&art);
  if (art_ == nullptr) {
    error = "render: the browser draws only the exported atlas's art";
    return false;
  }
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_TRUE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  context_ = emscripten_webgl_create_context(canvasSelector, &attributes);
  // Emscripten returns its error codes as zero or negative numbers. context_ goes back to 0 after
  // the message is built, which tells the destructor there is nothing to undo.
  if (context_ <= 0) {
    error = std::string("render: no WebGL on the canvas ") + canvasSelector + " (error " +
            std::to_string(context_) + ")";
    context_ = 0;
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  // Kept as a string because the destructor needs the same selector to remove the callbacks.
  canvas_ = canvasSelector;
  // The callbacks get this as a bare pointer. That holds because the object cannot be copied,
  // lives behind a unique_ptr and takes the callbacks off in its destructor.
  emscripten_set_webglcontextlost_callback(
      canvas_.c_str(), this, EM_FALSE, [](int, const void*, void* self) -> EM_BOOL {
        auto* renderer = static_cast<WebGlRenderer*>(self);
        renderer->lost_ = true;
        // The objects went with the context, but Emscripten's tables still hold their names, and
        // every loss would leave a program, a buffer and a texture per text behind. Deleting now,
        // while the context is lost, only gives the names back; after the restore the same calls
        // would be errors of the new context (the objects are not its own).
        renderer->DeleteResources();
        return EM_TRUE;  // the default would refuse the context back
      });
  // Only a flag is set here; the objects are remade by Usable at the next frame.
  emscripten_set_webglcontextrestored_callback(
      canvas_.c_str(), this, EM_FALSE, [](int, const void*, void* self) -> EM_BOOL {
        static_cast<WebGlRenderer*>(self)->restored_ = true;
        return EM_TRUE;
      });
  return CreateResources(error);
}

// Builds all GL objects for the current context, both from Init and after a restore, so it must
// not rely on state from an earlier context. False with a reason in error means the renderer
// cannot draw.
bool WebGlRenderer::CreateResources(std::string& error) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  // The fragment shader is skipped after a vertex failure, so error keeps the first reason and one
  // test below covers both.
  const GLuint fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
  if (fragment == 0) {
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  // Locations take effect at linking, so they are bound before it. They must match the indices
  // given to glVertexAttribPointer below.
  glBindAttribLocation(program_, 0, "position");
  glBindAttribLocation(program_, 1, "texel");
  glBindAttribLocation(program_, 2, "tint");
  glLinkProgram(program_);
  // GL keeps an attached shader until its program is deleted, so dropping the names here leaves
  // the program whole.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    error = "render: the WebGL program does not link";
    return false;
  }
  // glUniform calls act on the program in use, so this comes before the sampler is set to texture
  // unit 0.
  glUseProgram(program_);
  screenUniform_ = glGetUniformLocation(program_, "screen");
  glUniform1i(glGetUniformLocation(program_, "picture"), 0);

  int size[2] = {0, 0};
  const int atlas = mergegame_upload_atlas(size);
  if (atlas <= 0) {
    error = "render: the page has no atlas picture (Module.mergegameAtlas)";
    return false;
  }
  // The art's index places its pictures by pixel in an atlas of one size; with a picture of
  // another size the coordinates would hit the wrong pixels.
  if (size[0] != art_->width() || size[1] != art_->height()) {
    error = "render: the atlas picture is " + std::to_string(size[0]) + "x" +
            std::to_string(size[1]) + ", its index says " + std::to_string(art_->width()) + "x" +
            std::to_string(art_->height());
    return false;
  }
  textures_.atlas = static_cast<uint32_t>(atlas);
  textures_.atlasWidth = size[0];
  textures_.atlasHeight = size[1];

  const std::vector<uint8_t> plain = WebGlBatch::PlainPixels();
  GLuint plainTexture = 0;
  glGenTextures(1, &plainTexture);
  glBindTexture(GL_TEXTURE_2D, plainTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, engine::kPlainSize, engine::kPlainSize, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, plain.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  textures_.plain = plainTexture;

  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  buffer_ = buffer;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Room for 24576 vertices, which is 8192 triangles; Draw grows it when a frame needs more.
  bufferBytes_ = sizeof(WebGlVertex) * 6 * 4096;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_DYNAMIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(WebGlVertex));
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(WebGlVertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(WebGlVertex, u)));
  // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(WebGlVertex, r)));

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source colour already carries its alpha, hence the factor ONE: (0.5, 0, 0, 0.5) over white
  // gives (1, 0.5, 0.5).
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  return true;
}

// Must be asked before a frame touches GL.
bool WebGlRenderer::Usable() {
  if (restored_) {
    // The old context's names were given back when it was lost; everything is made anew.
    lost_ = false;
    // Cleared before the attempt, so a failed rebuild is not repeated each frame; it waits for
    // another restore event.
    restored_ = false;
    emscripten_webgl_make_context_current(context_);
    std::string error;
    if (!CreateResources(error)) {
      engine::Log::Error(error + " (after the WebGL context came back)");
      lost_ = true;  // drawn no more: better than drawing with missing textures
      return false;
    }
    // The returned canvas holds none of the old picture, so an equal digest must not skip the next
    // frame.
    hasPresented_ = false;
    ++stats_.restored;
  }
  return !lost_;
}

WebGlRenderer::~WebGlRenderer() {
  if (context_ == 0) {
    return;
  }
  // Without this a later event would call back with a pointer to a destroyed renderer.
  emscripten_set_webglcontextlost_callback(canvas_.c_str(), nullptr, EM_FALSE, nullptr);
  emscripten_set_webglcontextrestored_callback(canvas_.c_str(), nullptr, EM_FALSE, nullptr);
  // After a loss the callback has already deleted everything.
  if (!lost_) {
    DeleteResources();
  }
  // The context goes with the page.
}

// While the context is lost there is nothing to clear, since DeleteResources has emptied the
// texts. Invalidate is needed in either case: the same scene can give the same digest although the
// letters now look different.
void WebGlRenderer::RedrawTexts() {
  if (context_ != 0 && !lost_) {
    emscripten_webgl_make_context_current(context_);
    texts_.Clear();
  }
  Invalidate();
}

void WebGlRenderer::DeleteResources() {
  // GL deletes from the current context, and another one may be current on the page.
  emscripten_webgl_make_context_current(context_);
  texts_.Clear();
  const GLuint textures[2] = {textures_.atlas, textures_.plain};
  glDeleteTextures(2, textures);
  const GLuint buffer = buffer_;
  glDeleteBuffers(1, &buffer);
  glDeleteProgram(program_);
  // Zeroed names make a second call harmless, as GL ignores 0 when deleting.
  textures_ = {};
  buffer_ = 0;
  bufferBytes_ = 0;
  program_ = 0;
  screenUniform_ = -1;
}

void WebGlRenderer::Render(const engine::Scene& scene, const engine::Camera* camera,
                           const engine::Screen& screen) {
  if (!Usable()) {
    return;
  }
  engine::BuildDrawList(scene, list_);
  Draw(camera, screen);
}

bool WebGlRenderer::RenderIfChanged(const engine::Scene& scene, const engine::Camera* camera,
                                    const engine::Screen& screen) {
  // Built even while the context is lost, so tileFramesPerSecond still answers for the present
  // scene.
  engine::BuildDrawList(scene, list_);
  // Comes before the digest test because a restore clears hasPresented_.
  if (!Usable()) {
    return false;
  }
  // Colour and view are chosen as in Draw, so that the digest describes what would be drawn.
  const engine::Color clear = camera ? camera->backgroundColor : engine::Color::Hex(0x1E2A38);
  const engine::Rect view = camera ? camera->ViewRect(screen) : engine::Rect{};
  int width = 0, height = 0;
  emscripten_webgl_get_drawing_buffer_size(context_, &width, &height);
  uint64_t digest =
      engine::FrameDigest::OfFrame(list_, view, screen.width(), screen.height(), clear);
  // A resized canvas loses its picture, so its size counts too. Width takes the upper 32 bits and
  // height the lower: 800x600 becomes 800 * 2^32 + 600.
  digest = engine::FrameDigest::Mix(
      digest, static_cast<uint64_t>(width) << 32 | static_cast<uint32_t>(height));
  if (hasPresented_ && digest == presentedDigest_) {
    ++stats_.skipped;
    return false;
  }
  Draw(camera, screen);
  presentedDigest_ = digest;
  hasPresented_ = true;
  ++stats_.presented;
  return true;
}

void WebGlRenderer::Draw(const engine::Camera* camera, const engine::Screen& screen) {
  emscripten_webgl_make_context_current(context_);
  int width = 0, height = 0;
  emscripten_webgl_get_drawing_buffer_size(context_, &width, &height);
  // Zero sizes occur with a canvas that has no area; the shader divides by width and height.
  if (width <= 0 || height <= 0 || screen.width() <= 0 || screen.height() <= 0) {
    return;
  }
  const engine::Color clear = camera ? camera->backgroundColor : engine::Color::Hex(0x1E2A38);
  engine::Rect view{};
  float ppu = 1.0f;
  if (camera != nullptr) {
    view = camera->ViewRect(screen);
    // Screen rows for each unit of the view's height: 1080 rows over a view 12 high give 90.
    ppu = static_cast<float>(screen.height()) / view.height;
  }
  // Needs the current context, since the text cache it is given holds textures of it.
  batch_.Build(list_, camera ? &view : nullptr, ppu, screen, static_cast<float>(width),
               static_cast<float>(height), art_, textures_, texts_);

  glViewport(0, 0, width, height);
  // glClear obeys the scissor, so a rectangle left on would leave old pixels outside it.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glUseProgram(program_);
  // The shader maps pixels with these: on 800x600, position (400, 0) becomes clip x 0 and, after
  // the flip, y 1, the middle of the top edge.
  glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));

  const std::vector<WebGlVertex>& vertices = batch_.vertices();
  // Copied before the early return, so an empty frame reports its own counts and not those of the
  // frame before.
  stats_.drawn = batch_.stats().drawn;
  stats_.culled = batch_.stats().culled;
  stats_.drawCalls = 0;
  stats_.textsRendered = texts_.rendered();
  if (vertices.empty()) {
    return;
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const size_t bytes = vertices.size() * sizeof(WebGlVertex);
  if (bytes > bufferBytes_) {
    // At least doubling keeps reallocations rare: from 24576 vertices, a need of 30000 makes room
    // for 49152, a need of 60000 for exactly 60000.
    bufferBytes_ = std::max(bytes, bufferBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());

  // 0 is no texture's name here, so the first draw with a real texture binds it.
  uint32_t bound = 0;
  bool scissor = false;
  for (const WebGlDraw& draw : batch_.draws()) {
    if (draw.count == 0) {
      continue;
    }
    if (draw.texture != bound) {
      glBindTexture(GL_TEXTURE_2D, draw.texture);
      bound = draw.texture;
    }
    if (draw.scissor != scissor) {
      if (draw.scissor) {
        glEnable(GL_SCISSOR_TEST);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      scissor = draw.scissor;
    }
    // With a buffer 600 high, a rectangle at y 100 and 50 high starts at row 600 - 150 = 450.
    if (draw.scissor) {
      // GL counts rows from the bottom.
      glScissor(draw.x, height - (draw.y + draw.height), draw.width, draw.height);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(draw.first), static_cast<GLsizei>(draw.count));
    ++stats_.drawCalls;
  }
  // Leaves the test off for whatever uses the context next.
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace platform
