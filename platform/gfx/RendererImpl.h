#pragma once
// Internal to the GL renderer: its objects and passes. Included only by platform/gfx .cpp files.
#include <chrono>
#include <unordered_map>
#include <vector>

#include "platform/gfx/GlApi.h"
#include "platform/gfx/Renderer.h"

namespace plk::gfx {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  int triangles = 0;
  bool alive = false;
  bool closed = false;  // MeshData::closed
};

// Per-instance data of the lit mesh shader, matching its attributes 3..10.
struct MeshInstance {
  float model[16];
  float color[4];
  float emitGloss[4];
  float rimLit[4];  // rim, lit, pattern, unused
  float second[4];  // the pattern's colour
};

struct BillboardInstance {
  float posSize[4];
  float color[4];
  float stretchRot[4];
};

struct FrameTargets {
  int width = 0, height = 0, samples = 0;
  GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;  // drawn into when multisampling
  GLuint fbo = 0, color = 0, depth = 0;              // resolved frame; screenshots read it
};

struct Renderer::Impl {
  Window* window = nullptr;
  RenderSettings settings;
  RenderStats stats;
  FrameTargets targets;

  // Shader variants: mesh and ball by kShadows | kPatterns, canvas by its Canvas* features.
  enum LitFeature { kShadows = 1, kPatterns = 2, kLitVariants = 4 };
  enum CanvasFeature { kCanvasShapes = 1, kCanvasGlyphs = 2, kCanvasImages = 4, kCanvasRadial = 8, kCanvasVariants = 16,
                       kCanvasBig = 16 };  // not a shader feature: the quad covers kBigQuadPixels or more
  static constexpr float kBigQuadPixels = 128 * 128;
  GLuint meshPrograms[kLitVariants] = {}, ballPrograms[kLitVariants] = {};
  GLuint canvasPrograms[kCanvasVariants] = {};
  GLint canvasMvp[kCanvasVariants] = {};
  GLuint billboardProgram = 0;
  GLuint ballVao = 0;
  GLuint shadowMeshProgram = 0, shadowBallProgram = 0;
  GLuint shadowFbo = 0, shadowMap = 0;
  Mat4 shadowMatrix;  // world to shadow-map coordinates of the current frame
  bool shadowsOn = false;
  // What the shadow map holds: the casters' meshes and poses and the light, so a frame in which
  // nothing moved reuses it instead of drawing it again.
  bool shadowValid = false;
  std::vector<MeshId> shadowMeshes;
  std::vector<Mat4> shadowModels;
  Vec3 shadowKey, shadowCentre;
  float shadowRadius = 0;
  std::vector<GpuMesh> meshes;      // indexed by MeshId; slot 0 unused
  std::vector<GLuint> textures;     // indexed by TextureId; slot 0 is plain white
  struct FontTexture { GLuint texture = 0; uint32_t version = 0; uint64_t lastFrame = 0; };
  std::unordered_map<uint64_t, FontTexture> fontTextures;  // by Font::Uid
  uint64_t frame = 0;
  // Atlases of fonts not drawn for this many frames are freed (fonts replaced on a language switch).
  static constexpr uint64_t kFontIdleFrames = 600;
  void ReleaseIdleFonts();

  GLuint instanceVbo = 0;
  GLuint billboardVao = 0, billboardCornerVbo = 0, billboardVbo = 0;
  GLuint canvasVao = 0, canvasVbo = 0, canvasIbo = 0;
  size_t canvasIndexQuads = 0;

  // Scratch reused from frame to frame.
  std::vector<uint32_t> order;
  std::vector<MeshInstance> instances;
  std::vector<BillboardInstance> billboardData;
  std::vector<uint8_t> quadFeatures;  // the canvas features each quad of a list needs

  bool Init();
  bool DirectToWindow() const { return settings.drawToWindow && targets.samples == 0 && !window->IsOffscreen(); }
  enum class Into { Window, TargetAndWindow, Target };  // straight, or the target then copied, or the target
  void Render(const DrawList& f, Into into);
  bool EnsureTargets(int w, int h);
  void CreateShadowMap();
  void DestroyTargets();
  GLuint FontTextureFor(const Font& font);
  void SetupMeshVao(GpuMesh& m);
  void SetLightingUniforms(GLuint program, const DrawList& f, const Mat4& viewProj);
  void PointInstanceAttributes(size_t firstInstance);
  // The lit variant for the prepared instances [first, end): patterns only when one of them has one.
  int LitVariant(size_t first, size_t end) const;
  // How the prepared instances [first, end) turn a mesh's winding: 1 all keep it, -1 all mirror
  // it, 0 mixed or flat (no face can be culled).
  int Winding(size_t first, size_t end) const;
  // Turns back-face culling on for the instances [first, end) of a closed mesh whose winding they
  // all turn alike (GL_CULL_FACE stays off otherwise); the caller turns it off after the draw.
  void CullHiddenFaces(const GpuMesh& m, size_t first, size_t end, int viewWinding);

  // Passes of one frame.
  // Sorts and uploads the mesh items of one pass into `order` and the instance buffer.
  void PrepareInstances(const DrawList& f, bool transparent);
  void DrawShadowMap(const DrawList& f);
  // True when the prepared opaque instances or the light differ from what the shadow map holds
  // (and records them as held).
  bool ShadowCastersChanged(const DrawList& f);
  void DrawMeshes(const DrawList& f, const Mat4& viewProj, bool transparent, bool prepared);
  void DrawBillboards(const DrawList& f, const Mat4& viewProj);
  void DrawCanvas(const UiList& list, const Mat4& mvp, float pixelsPerUnit, int viewportH);
  void DrawWorldTexts(const DrawList& f, const Mat4& viewProj);
};

}  // namespace plk::gfx
