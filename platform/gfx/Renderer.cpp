/*
 * Creates, owns and frees the GL objects behind the renderer: shader variants, vertex arrays,
 * streaming buffers, meshes, textures, font atlases, the shadow map and the frame targets. Create
 * runs Init, which fills slot 0 of the mesh and texture tables, and then adds the built-in meshes,
 * so their ids start at 1. Mesh and texture ids are plain indexes into those tables; destroying
 * one blanks its slot and leaves the other ids alone. The drawing passes work on the same Impl and
 * call EnsureTargets each frame, FontTextureFor for text and ReleaseIdleFonts now and then.
 * ReadPixels and Screenshot read the resolved target back afterwards.
 */
#include "platform/gfx/Renderer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <cassert>
#include <cstring>

#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/gfx/GlShaders.h"
#include "platform/gfx/MeshShapes.h"
#include "platform/gfx/RendererImpl.h"

namespace plk::gfx {
namespace {

// Read as radius and height, the first profile climbs the outer wall at 0.5, crosses the rim to
// 0.42 and drops to a face sunk to 0.3 that ends on the axis; the second closes the underside from
// the axis outwards. Both use 24 steps, so their rings coincide where they meet at radius 0.5,
// height -0.5.
MeshData CoinMesh() {
  MeshBuilder b;
  // A disc with a raised rim, so a spinning coin catches the light on its edge.
  b.Lathe({{0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.42f, 0.5f}, {0.4f, 0.3f}, {0.4f, 0.3f}, {0, 0.3f}}, 24);
  b.Lathe({{0, -0.3f}, {0.4f, -0.3f}, {0.4f, -0.3f}, {0.42f, -0.5f}, {0.5f, -0.5f}}, 24);
  return b.Take();
}

}  // namespace

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The GL context must still be current here, as these deletes go straight to it. GL ignores the
// name 0 in them, so objects that were given up, such as a shadow framebuffer that came out
// incomplete, need no test.
Renderer::~Renderer() {
  Impl& r = *impl_;
  for (GpuMesh& m : r.meshes)
    if (m.alive) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
  for (GLuint t : r.textures)
    if (t) glDeleteTextures(1, &t);
  for (auto& [uid, ft] : r.fontTextures) glDeleteTextures(1, &ft.texture);
  GLuint buffers[] = {r.instanceVbo, r.billboardCornerVbo, r.billboardVbo, r.canvasVbo, r.canvasIbo};
  glDeleteBuffers(5, buffers);
  glDeleteVertexArrays(1, &r.billboardVao);
  glDeleteVertexArrays(1, &r.ballVao);
  for (int v = 0; v < Impl::kLitVariants; ++v) {
    glDeleteProgram(r.meshPrograms[v]);
    glDeleteProgram(r.ballPrograms[v]);
  }
  for (GLuint p : r.canvasPrograms) glDeleteProgram(p);
  glDeleteProgram(r.shadowMeshProgram);
  glDeleteProgram(r.shadowBallProgram);
  glDeleteFramebuffers(1, &r.shadowFbo);
  glDeleteTextures(1, &r.shadowMap);
  glDeleteVertexArrays(1, &r.canvasVao);
  glDeleteProgram(r.billboardProgram);
  r.DestroyTargets();
}

// Init has to succeed before the first CreateMesh: it reserves mesh slot 0, so the seven meshes
// below land on ids 1 to 7. Inserting one in the middle would shift those after it away from their
// names.
std::unique_ptr<Renderer> Renderer::Create(Window& window, const RenderSettings& settings) {
  auto impl = std::make_unique<Impl>();
  impl->window = &window;
  impl->settings = settings;
  if (!impl->Init()) {
    Log::Error("Renderer: could not set up OpenGL; nothing will be drawn");
    return nullptr;
  }
  std::unique_ptr<Renderer> r(new Renderer(std::move(impl)));
  // The built-in meshes take the ids that BuiltinMesh names, in this order.
  r->CreateMesh(MeshShapes::Sphere(1, 32, 20));
  r->CreateMesh(MeshShapes::Sphere(1, 14, 9));
  r->CreateMesh(MeshShapes::Box());
  r->CreateMesh(MeshShapes::Cylinder(1, 1, 32));
  r->CreateMesh(MeshShapes::Quad());
  r->CreateMesh(CoinMesh());
  r->CreateMesh(MeshShapes::Sphere(1, 20, 12));  // the ball's stand-in where it cannot be traced
  return r;
}

bool Renderer::Impl::Init() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // The dialect has to be chosen before the first Build. rfind from position 0 is a starts-with
  // test: a version text that begins with "OpenGL ES" picks the ES dialect, one that begins with a
  // number does not, and a null version counts as desktop.
  GlShaders::UseEsDialect(version && std::string(version).rfind("OpenGL ES", 0) == 0);
  // Every variant is built up front, so a shader outside the GLES subset fails here, not mid-game.
  bool built = true;
  // Each bit of v switches one define on, so the array index is the same feature mask that
  // LitVariant computes: 3 has shadows and patterns together. The loop carries on after a failed
  // build, so the remaining variants are still tried.
  for (int v = 0; v < kLitVariants; ++v) {
    std::vector<std::string> defines;
    if (v & kShadows) defines.push_back("SHADOWS");
    if (v & kPatterns) defines.push_back("PATTERNS");
    meshPrograms[v] = GlShaders::Build("mesh", GlShaders::kMeshVertex, GlShaders::kMeshFragment, GlShaders::kLighting, defines);
    ballPrograms[v] = GlShaders::Build("ball", GlShaders::kBallVertex, GlShaders::kBallFragment, GlShaders::kLighting, defines);
    built = built && meshPrograms[v] && ballPrograms[v];
  }
  for (int v = 0; v < kCanvasVariants; ++v) {
    std::vector<std::string> defines;
    if (v & kCanvasShapes) defines.push_back("SHAPES");
    if (v & kCanvasGlyphs) defines.push_back("GLYPHS");
    if (v & kCanvasImages) defines.push_back("IMAGES");
    if (v & kCanvasRadial) defines.push_back("RADIAL_FILL");
    GLuint p = canvasPrograms[v] = GlShaders::Build("canvas", GlShaders::kCanvasVertex, GlShaders::kCanvasFragment, nullptr, defines);
    built = built && p;
    if (!p) continue;
    glUseProgram(p);
    // Sampler units are stored in the program itself, so setting them once is enough. DrawCanvas
    // binds the font atlas to unit 0 and the image to unit 1 to match.
    glUniform1i(glGetUniformLocation(p, "uFont"), 0);
    glUniform1i(glGetUniformLocation(p, "uImage"), 1);
    canvasMvp[v] = glGetUniformLocation(p, "uMvp");
  }
  billboardProgram = GlShaders::Build("billboard", GlShaders::kBillboardVertex, GlShaders::kBillboardFragment);
  shadowMeshProgram = GlShaders::Build("mesh shadow", GlShaders::kMeshVertex, GlShaders::kShadowFragment);
  shadowBallProgram = GlShaders::Build("ball shadow", GlShaders::kBallVertex, GlShaders::kBallShadowFragment);
  if (!built || !billboardProgram || !shadowMeshProgram || !shadowBallProgram) return false;
  if (settings.shadowMapSize > 0) CreateShadowMap();
  // Takes up id 0, so the first CreateMesh returns 1.
  meshes.resize(1);
  glGenBuffers(1, &instanceVbo);

  // Billboards: one shared corner quad, instanced.
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &billboardVao);
  glBindVertexArray(billboardVao);
  glGenBuffers(1, &billboardCornerVbo);
  glBindBuffer(GL_ARRAY_BUFFER, billboardCornerVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // Balls share the corner quad and read the mesh instance buffer.
  glGenVertexArrays(1, &ballVao);
  glBindVertexArray(ballVao);
  glBindBuffer(GL_ARRAY_BUFFER, billboardCornerVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // Attributes 3 to 10 are the eight vec4s of MeshInstance and advance once per instance. They get
  // no pointer here, because PointInstanceAttributes sets it before each draw to wherever that run
  // begins.
  for (GLuint i = 3; i <= 10; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  // The ball's vertex array is still bound at this point; without switching back, the billboard
  // attributes 1 to 3 would be recorded in it instead.
  glBindVertexArray(billboardVao);
  glGenBuffers(1, &billboardVbo);
  glBindBuffer(GL_ARRAY_BUFFER, billboardVbo);
  for (int i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(GLuint(1 + i));
    glVertexAttribPointer(GLuint(1 + i), 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance),
                          reinterpret_cast<void*>(uintptr_t(i * 16)));
    glVertexAttribDivisor(GLuint(1 + i), 1);
  }

  // Canvas: one streaming vertex buffer, quads indexed 0-1-2 0-2-3.
  glGenVertexArrays(1, &canvasVao);
  glBindVertexArray(canvasVao);
  glGenBuffers(1, &canvasVbo);
  glGenBuffers(1, &canvasIbo);
  glBindBuffer(GL_ARRAY_BUFFER, canvasVbo);
  // The index buffer binding is recorded in the bound vertex array, so DrawCanvas gets it back by
  // binding canvasVao. It holds no indices until the first canvas with quads fills it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvasIbo);
  const GLsizei stride = sizeof(UiVertex);
  auto attr = [&](GLuint loc, GLint n, GLenum type, bool norm, size_t off) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, type, norm ? GL_TRUE : GL_FALSE, stride, reinterpret_cast<void*>(off));
  };
  attr(0, 2, GL_FLOAT, false, offsetof(UiVertex, x));
  attr(1, 2, GL_FLOAT, false, offsetof(UiVertex, lx));
  attr(2, 2, GL_FLOAT, false, offsetof(UiVertex, u));
  // Normalised bytes reach the shader as 0 to 1, so 255 arrives as 1.0.
  attr(3, 4, GL_UNSIGNED_BYTE, true, offsetof(UiVertex, color));
  attr(4, 4, GL_UNSIGNED_BYTE, true, offsetof(UiVertex, outline));
  attr(5, 4, GL_FLOAT, false, offsetof(UiVertex, shape));
  attr(6, 4, GL_FLOAT, false, offsetof(UiVertex, params));
  glBindVertexArray(0);

  // This one white texel must be the first entry of the texture table, because id 0 means "no
  // image": LoadTexture returns it on failure, and DrawCanvas binds it in place of a missing font
  // or image, where sampling it gives plain white.
  const uint8_t white[4] = {255, 255, 255, 255};
  GLuint t;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  textures.push_back(t);
  return EnsureTargets(window->Width(), window->Height());
}

// Makes a depth-only framebuffer whose texture the lit shaders sample later. Failure is not fatal:
// shadowFbo goes back to 0, which Render reads as shadows off.
void Renderer::Impl::CreateShadowMap() {
  glGenTextures(1, &shadowMap);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  const int size = settings.shadowMapSize;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup returns the result of "reference depth <= stored depth" instead
  // of the depth, and linear filtering blends neighbouring results, which softens the shadow's
  // edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
  // There is no colour attachment, so colour drawing and reading are both switched off for this
  // framebuffer; desktop GL may call it incomplete otherwise.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning("Renderer: no shadow map on this GL, drawing without shadows");
    glDeleteFramebuffers(1, &shadowFbo);
    shadowFbo = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Also copes with a half-made set, since names still at 0 are ignored by GL. Resetting the struct
// clears fbo, which forces the next EnsureTargets to rebuild.
void Renderer::Impl::DestroyTargets() {
  FrameTargets& t = targets;
  GLuint fbos[] = {t.msaaFbo, t.fbo};
  GLuint rbs[] = {t.msaaColor, t.msaaDepth, t.depth};
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(3, rbs);
  glDeleteTextures(1, &t.color);
  t = FrameTargets{};
}

// Called every frame, so it returns at once while size and sample count are unchanged. Otherwise
// it rebuilds everything: a single-sampled target that can be read back and, with multisampling, a
// second one that is drawn into and resolved to the first.
bool Renderer::Impl::EnsureTargets(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  // 0 and 1 both mean no multisampling; folding them into 0 keeps the comparison below from
  // rebuilding for nothing.
  int samples = settings.msaaSamples > 1 ? settings.msaaSamples : 0;
  if (targets.fbo && targets.width == w && targets.height == h && targets.samples == samples) return true;
  DestroyTargets();
  FrameTargets& t = targets;
  t.width = w;
  t.height = h;
  t.samples = samples;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok && samples) {
    glGenFramebuffers(1, &t.msaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo);
    glGenRenderbuffers(1, &t.msaaColor);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msaaColor);
    // Colour format and size equal those of the resolved texture, which ES 3.0 demands of a
    // multisample resolve blit.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msaaColor);
    glGenRenderbuffers(1, &t.msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.msaaDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warning("Renderer: multisampling unavailable, drawing without it");
      // Clearing the setting makes the retry ask for 0 samples. That differs from the count just
      // stored, so the targets are rebuilt, and the multisample branch is skipped, so the
      // recursion ends after one step. Later frames no longer ask for multisampling either.
      settings.msaaSamples = 0;
      return EnsureTargets(w, h);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) Log::Error("Renderer: the frame target could not be made");
  return ok;
}

// Records the vertex layout, the index buffer and the per-instance attributes in the mesh's vertex
// array. The buffers may still be empty, as an attribute pointer remembers the buffer's name and
// offset, not its contents.
void Renderer::Impl::SetupMeshVao(GpuMesh& m) {
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  for (GLuint i = 3; i <= 10; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(0);
}

MeshId Renderer::CreateMesh(const MeshData& data) {
  Impl& r = *impl_;
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  m.alive = true;
  r.SetupMeshVao(m);
  // The entry must be in the table before UpdateMesh, which finds it by id. Meshes are appended,
  // so the id is the last index: with 8 entries already there, the new one gets 8.
  r.meshes.push_back(m);
  MeshId id = MeshId(r.meshes.size() - 1);
  UpdateMesh(id, data);
  return id;
}

// Replaces the whole geometry under the same id; the id must be a live mesh, which is checked by
// assert alone. ShadowCastersChanged compares ids and poses but not vertices, so new geometry has
// to invalidate the shadow map here.
void Renderer::UpdateMesh(MeshId id, const MeshData& data) {
  Impl& r = *impl_;
  assert(id < r.meshes.size() && r.meshes[id].alive && "update a mesh that exists");
  GpuMesh& m = r.meshes[id];
  r.shadowValid = false;  // a caster may have changed shape
  // An index buffer bind changes whichever vertex array is bound, so one left bound would end up
  // drawing with this mesh's indices.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(), GL_STATIC_DRAW);
  m.indexCount = GLsizei(data.indices.size());
  m.triangles = int(data.TriangleCount());
  m.closed = data.closed;
}

void Renderer::DestroyMesh(MeshId id) {
  Impl& r = *impl_;
  // Id 0, the built-in meshes, ids out of range and meshes already destroyed are ignored, so a
  // second destroy does nothing.
  if (id <= BuiltinMesh::kCount || id >= r.meshes.size() || !r.meshes[id].alive) return;
  r.shadowValid = false;  // its id may come back as another mesh
  GpuMesh& m = r.meshes[id];
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  // The blank entry has alive false, which makes PrepareInstances and the destructor skip it.
  m = GpuMesh{};
}

// Expects w * h * 4 bytes without row padding. Rows of 4-byte pixels fit an unpack alignment of 1
// or 4, so the alignment FontTextureFor leaves behind does no harm here.
TextureId Renderer::CreateTexture(const uint8_t* rgba, int w, int h) {
  GLuint t;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  impl_->textures.push_back(t);
  return TextureId(impl_->textures.size() - 1);
}

TextureId Renderer::LoadTexture(const std::string& path) {
  // The last argument asks for four channels whatever the file holds, which is the layout
  // CreateTexture expects; n receives the file's own count and goes unused.
  int w, h, n;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!px) {
    Log::Warning("Renderer: cannot read image " + path);
    return 0;
  }
  TextureId id = CreateTexture(px, w, h);
  stbi_image_free(px);
  return id;
}

void Renderer::DestroyTexture(TextureId id) {
  Impl& r = *impl_;
  if (id == 0 || id >= r.textures.size() || !r.textures[id]) return;
  glDeleteTextures(1, &r.textures[id]);
  // The slot stays as 0, so DrawCanvas falls back to white for items that still carry this id.
  r.textures[id] = 0;
}

// Finds or creates the font's texture by its uid, marks it as used in this frame and uploads the
// whole atlas again when its version has moved on. It binds to the active texture unit, so the
// caller selects that first. A new entry starts at version 0, so its first upload relies on the
// atlas version being something else.
GLuint Renderer::Impl::FontTextureFor(const Font& font) {
  FontTexture& ft = fontTextures[font.Uid()];
  ft.lastFrame = frame;
  if (!ft.texture) {
    glGenTextures(1, &ft.texture);
    glBindTexture(GL_TEXTURE_2D, ft.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  if (ft.version != font.AtlasVersion()) {
    glBindTexture(GL_TEXTURE_2D, ft.texture);
    // The atlas has one byte per pixel, and GL's default alignment of 4 would expect padding after
    // rows whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.AtlasPixels());
    ft.version = font.AtlasVersion();
  }
  return ft.texture;
}

// Render calls this every 60 frames, so an atlas can outlive the limit a little: last used in
// frame 100, it is 560 frames old at 660 and stays, then 620 at 720 and goes.
void Renderer::Impl::ReleaseIdleFonts() {
  for (auto it = fontTextures.begin(); it != fontTextures.end();) {
    if (frame - it->second.lastFrame > kFontIdleFrames) {
      glDeleteTextures(1, &it->second.texture);
      it = fontTextures.erase(it);
    } else {
      ++it;
    }
  }
}

const RenderStats& Renderer::Stats() const { return impl_->stats; }

void Renderer::Finish() { glFinish(); }

// Reads the resolved target, not the window, and returns false while there is none. On success
// rgba holds w * h * 4 bytes.
bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  const FrameTargets& t = impl_->targets;
  if (!t.fbo) return false;
  w = t.width;
  h = t.height;
  std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgba.resize(raw.size());
  // Copies row by row to turn the picture over: with h = 3, output row 0 comes from raw row 2 and
  // output row 2 from raw row 0.
  const size_t row = size_t(w) * 4;
  for (int y = 0; y < h; ++y)  // GL's rows run bottom-up
    std::memcpy(&rgba[size_t(y) * row], &raw[size_t(h - 1 - y) * row], row);
  // Drawing leaves shader and blending alpha in the target; forcing 255 keeps the saved picture
  // opaque.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool Renderer::Screenshot(const std::string& path) {
  std::vector<uint8_t> px;
  int w, h;
  if (!ReadPixels(px, w, h)) return false;
  std::vector<uint8_t> png;
  // The encoder hands over the PNG in pieces through this callback, so each is appended, and the
  // file is written once the whole image is in memory.
  auto append = [](void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (!stbi_write_png_to_func(append, &png, w, h, 4, px.data(), w * 4) ||
      !FileIO::WriteAtomic(path, png.data(), png.size())) {
    Log::Warning("Renderer: cannot write screenshot " + path);
    return false;
  }
  return true;
}

}  // namespace plk::gfx
