/*
 * Draws one frame from a DrawList: background canvas, shadow map, opaque meshes, billboards,
 * transparent meshes, world texts and overlay canvas, followed by the copies to the resolved
 * target and the window. Render fixes this order and switches blending, depth test and depth
 * writes between the passes, which rely on the state they find. PrepareInstances fills `order`,
 * `instances` and the instance buffer for one mesh pass; the shadow and opaque passes share one
 * filling, and the transparent pass replaces it. Items are then drawn as instanced runs of one
 * mesh, and canvas quads as runs of similar shader features.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "platform/gfx/RendererImpl.h"

namespace plk::gfx {
namespace {

// Maps canvas units, with y running down from the top left, to clip space: (0, 0) becomes (-1, 1)
// and (w, h) becomes (1, -1). Entries not set here keep their Mat4 defaults.
Mat4 CanvasProjection(float w, float h) {
  Mat4 m;
  m.m[0] = 2 / w;
  m.m[5] = -2 / h;
  m.m[10] = -1;
  m.m[12] = -1;
  m.m[13] = 1;
  return m;
}

void Uniform3(GLuint prog, const char* name, const Vec3& v) { glUniform3f(glGetUniformLocation(prog, name), v.x, v.y, v.z); }
// Lighting colours are given as seen; the shader works on squared (roughly linear) values.
void UniformLinear(GLuint prog, const char* name, const Color& c, float k = 1) {
  // The intensity is applied after squaring: a channel of 0.5 with k = 2 gives 0.25 * 2 = 0.5, not
  // 1.
  glUniform3f(glGetUniformLocation(prog, name), c.r * c.r * k, c.g * c.g * k, c.b * c.b * k);
}

// Of the rotation and scale part of a column-major 4 x 4 matrix: negative when it mirrors.
float Determinant3(const float* m) {
  // A scale of (1, -1, 1) gives -1, and a scale with a zero axis gives 0. Winding and DrawMeshes
  // use the sign alone.
  return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[4] * (m[1] * m[10] - m[2] * m[9]) + m[8] * (m[1] * m[6] - m[2] * m[5]);
}

void CopyColor(const Color& c, float out[4]) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

void Renderer::Render(const DrawList& f) {
  impl_->Render(f, impl_->DirectToWindow() ? Impl::Into::Window : Impl::Into::TargetAndWindow);
}
void Renderer::RenderToTarget(const DrawList& f) { impl_->Render(f, Impl::Into::Target); }
bool Renderer::DrawsToWindow() const { return impl_->DirectToWindow(); }

// Draws the passes in a fixed order, since each leaves GL state the next one builds on. `into`
// decides where pixels go: straight to the window, to the target and then the window, or to the
// target alone.
void Renderer::Impl::Render(const DrawList& f, Into into) {
  Impl& r = *this;
  const bool direct = into == Into::Window;
  auto t0 = std::chrono::steady_clock::now();
  r.stats = RenderStats{};
  ++r.frame;
  // The process's CPU time: the software renderer's threads included, whatever else the machine runs.
  auto cpuMs = [] {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
  };
  double passStart = r.settings.profilePasses ? cpuMs() : 0;
  // Closes one pass and starts timing the next from the same instant. glFinish comes first so that
  // drawing still queued is charged to the pass that submitted it; without profiling nothing
  // waits.
  auto endPass = [&](RenderStats::Pass pass) {
    if (!r.settings.profilePasses) return;
    glFinish();
    const double now = cpuMs();
    r.stats.passMs[pass] = now - passStart;
    passStart = now;
  };
  // A window without area counts as 1 x 1, which keeps the aspect ratio below finite.
  const int w = std::max(r.window->Width(), 1), h = std::max(r.window->Height(), 1);
  r.EnsureTargets(w, h);
  const FrameTargets& t = r.targets;
  // Framebuffer 0 is the window itself. Otherwise drawing goes to the multisampled buffer if there
  // is one, or directly to the readable target.
  const GLuint drawFbo = direct ? 0 : t.samples ? t.msaaFbo : t.fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
  glViewport(0, 0, w, h);
  // glClear obeys the scissor box and the depth mask, so both are reset before it; a leftover
  // scissor would clear just part of the frame.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  const Color& bg = f.camera.background;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const Mat4 viewProj = f.camera.ViewProjection(float(w) / float(h));
  const CanvasSpace canvas = CanvasSpace::For(w, h, f.canvasMatch);
  const Mat4 canvasProj = CanvasProjection(canvas.width, canvas.height);

  // A background of opaque flat fills (the stage gradient) needs no blending: on a software
  // renderer that halves the cost of its full-screen pass.
  bool opaque = true;
  // Every vertex is checked because a quad blends the colours of its corners: one corner with
  // alpha below 255 already makes it see-through.
  for (const UiVertex& v : f.background.Vertices())
    if (v.color[3] != 255 || int(v.params[0]) != UiList::kSolid) { opaque = false; break; }
  if (opaque) glDisable(GL_BLEND);
  else glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's alpha builds up as coverage: a source alpha of
  // 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  r.DrawCanvas(f.background, canvasProj, canvas.scale, h);
  endPass(RenderStats::kBackground);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Settled before any mesh is drawn, because LitVariant and SetLightingUniforms read it.
  // shadowFbo is 0 when shadows are turned off or their framebuffer could not be made.
  r.shadowsOn = f.lighting.shadowStrength > 0 && r.shadowFbo;
  if (r.shadowsOn) {
    // Sorted and uploaded once for two passes: DrawMeshes below is told through its last argument
    // that the opaque instances are ready.
    r.PrepareInstances(f, false);
    if (r.ShadowCastersChanged(f)) {
      r.DrawShadowMap(f);
      r.stats.shadowMapDrawn = true;
      // The shadow pass leaves its own framebuffer and viewport set, so the opaque pass would
      // otherwise draw into the shadow map.
      glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
      glViewport(0, 0, w, h);
    }
  }
  endPass(RenderStats::kShadow);
  r.DrawMeshes(f, viewProj, false, r.shadowsOn);
  endPass(RenderStats::kOpaque);
  glEnable(GL_BLEND);
  // From here to the overlay, items are tested against the opaque depth but do not write their
  // own, so overlapping smoke or text does not cut holes into what follows. DrawMeshes turns
  // writes on for a moment for glass.
  glDepthMask(GL_FALSE);
  r.DrawBillboards(f, viewProj);
  r.DrawMeshes(f, viewProj, true, false);
  r.DrawWorldTexts(f, viewProj);
  endPass(RenderStats::kTransparent);
  // Sets blending and depth for the overlay afresh, because DrawWorldTexts leaves the depth test
  // on.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  r.DrawCanvas(f.overlay, canvasProj, canvas.scale, h);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  endPass(RenderStats::kOverlay);

  // A multisampled frame needs two copies to reach the window: first the resolve into t.fbo, then
  // t.fbo to framebuffer 0. Without multisampling the first falls away, and a direct frame needs
  // neither.
  if (t.samples && !direct) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (!r.window->IsOffscreen() && into == Into::TargetAndWindow) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  endPass(RenderStats::kResolve);
  if (r.frame % 60 == 0) r.ReleaseIdleFonts();
  r.stats.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Picks the live items of one pass, sorts their indices into `order` and writes instances[k] for
// item order[k]. When nothing matches it returns with the old instances still in place, so callers
// must go by `order`.
void Renderer::Impl::PrepareInstances(const DrawList& f, bool transparent) {
  const std::vector<MeshItem>& items = f.Meshes();
  order.clear();
  for (uint32_t i = 0; i < items.size(); ++i) {
    const MeshItem& it = items[i];
    if (it.transparent == transparent && it.mesh < meshes.size() && meshes[it.mesh].alive) order.push_back(i);
  }
  if (order.empty()) return;
  const Vec3 eye = f.camera.position;
  if (transparent) {  // far to near, so nearer glass blends over farther
    // Squared distance sorts the same as distance and spares the root; elements 12 to 14 of the
    // model are its position.
    auto dist = [&](uint32_t i) { const float* m = items[i].model.m; return (Vec3{m[12], m[13], m[14]} - eye).LengthSq(); };
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return dist(a) > dist(b); });
  } else {
    // By mesh, the shadow casters of each mesh first, so the shadow pass draws a prefix of each run.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return items[a].mesh != items[b].mesh ? items[a].mesh < items[b].mesh
                                            : items[a].castsShadow && !items[b].castsShadow;
    });
  }
  instances.resize(order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    const MeshItem& it = items[order[k]];
    MeshInstance& in = instances[k];
    std::memcpy(in.model, it.model.m, sizeof in.model);
    CopyColor(it.color, in.color);
    in.emitGloss[0] = it.emission.r;
    in.emitGloss[1] = it.emission.g;
    in.emitGloss[2] = it.emission.b;
    in.emitGloss[3] = it.gloss;
    in.rimLit[0] = it.rim;
    in.rimLit[1] = it.lit ? 1.0f : 0.0f;
    // 0 here means no pattern to LitVariant, which picks the shader from this value.
    in.rimLit[2] = float(int(it.pattern));
    in.rimLit[3] = 0;
    CopyColor(it.secondColor, in.second);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  // Respecifying the whole buffer lets the driver give it new storage instead of waiting for draws
  // that still read the old contents.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(MeshInstance)), instances.data(), GL_STREAM_DRAW);
}

// Compares the casters in `order`, one by one, with those recorded at the last shadow drawing. On
// a difference it records the new set at once, so a caller that gets true must draw the map, or
// later frames would reuse a stale one.
bool Renderer::Impl::ShadowCastersChanged(const DrawList& f) {
  const Lighting& l = f.lighting;
  const std::vector<MeshItem>& items = f.Meshes();
  bool same = shadowValid && shadowKey == l.keyDirection &&
              shadowCentre == l.shadowCentre && shadowRadius == l.shadowRadius;
  size_t casters = 0;
  for (uint32_t i : order) {
    const MeshItem& it = items[i];
    if (!it.castsShadow) continue;
    same = same && casters < shadowMeshes.size() && shadowMeshes[casters] == it.mesh &&
           std::memcmp(shadowModels[casters].m, it.model.m, sizeof it.model.m) == 0;
    ++casters;
  }
  // The count catches casters that vanished from the end: with 5 recorded and the first 4 still
  // matching, 4 != 5 means redraw.
  if (same && casters == shadowMeshes.size()) return false;
  shadowMeshes.clear();
  shadowModels.clear();
  for (uint32_t i : order) {
    if (!items[i].castsShadow) continue;
    shadowMeshes.push_back(items[i].mesh);
    shadowModels.push_back(items[i].model);
  }
  shadowKey = l.keyDirection;
  shadowCentre = l.shadowCentre;
  shadowRadius = l.shadowRadius;
  shadowValid = true;
  return true;
}

// Draws the casters as seen from the light with a parallel projection, and stores the matrix that
// takes world positions to shadow-map coordinates. Without casters it still clears the map, so old
// shadows disappear.
void Renderer::Impl::DrawShadowMap(const DrawList& f) {
  const Lighting& l = f.lighting;
  // The lower bound keeps the divisions by radius below finite.
  const float radius = std::max(l.shadowRadius, 0.01f);
  const Vec3 dir = l.keyDirection.Normalized();
  // With a radius of 3 the eye sits 6 units before the centre and the box is 12 deep: depth 0 maps
  // to -1, the centre at 6 to 0 and the far side at 12 to 1.
  const Vec3 eye = l.shadowCentre - dir * (2 * radius);
  // A light shining almost straight up or down is nearly parallel to y, and the cross product
  // would shrink towards zero; z serves as the reference then.
  const Vec3 upRef = std::fabs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  const Vec3 right = Cross(upRef, dir).Normalized(), up = Cross(dir, right);
  Mat4 view;
  const Vec3 rows[3] = {right, up, dir};
  for (int r = 0; r < 3; ++r) {
    view.m[0 + r] = rows[r].x;
    view.m[4 + r] = rows[r].y;
    view.m[8 + r] = rows[r].z;
    view.m[12 + r] = -Dot(rows[r], eye);
  }
  Mat4 ortho;  // the light's box: +-radius across, 4 radii deep
  ortho.m[0] = ortho.m[5] = 1 / radius;
  ortho.m[10] = 2 / (4 * radius);
  ortho.m[14] = -1;
  const Mat4 lightViewProj = ortho * view;
  // Shifts clip space from -1..1 to 0..1 on each axis, the range of texture coordinates and stored
  // depth.
  Mat4 toTexture;
  toTexture.m[0] = toTexture.m[5] = toTexture.m[10] = 0.5f;
  toTexture.m[12] = toTexture.m[13] = toTexture.m[14] = 0.5f;
  // Kept as a member because frames that reuse the map need the same matrix without coming through
  // here.
  shadowMatrix = toTexture * lightViewProj;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, settings.shadowMapSize, settings.shadowMapSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, more on steep faces, so lit surfaces do
  // not shadow themselves through rounding.
  glPolygonOffset(1.5f, 3.0f);
  const std::vector<MeshItem>& items = f.Meshes();
  for (size_t k = 0; k < order.size();) {
    MeshId id = items[order[k]].mesh;
    size_t end = k, next = k;
    // `next` finds the end of this mesh's run and `end` the end of its casters, which
    // PrepareInstances sorted to the front. In a run of 5 with 2 casters, end is k + 2 and next is
    // k + 5, so 2 instances are drawn; without casters the run is skipped.
    while (next < order.size() && items[order[next]].mesh == id) {
      if (items[order[next]].castsShadow) end = next + 1;
      ++next;
    }
    if (end == k) {
      k = next;
      continue;
    }
    const bool traced = id == BuiltinMesh::Ball;
    GLuint program = traced ? shadowBallProgram : shadowMeshProgram;
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, lightViewProj.m);
    // An eye 1000 units back towards the light makes the rays to the casters almost parallel, in
    // keeping with the parallel projection.
    if (traced) Uniform3(program, "uCamPos", l.shadowCentre - dir * 1000.0f);
    glBindVertexArray(traced ? ballVao : meshes[id].vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    PointInstanceAttributes(k);
    if (traced) glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(end - k));
    else glDrawElementsInstanced(GL_TRIANGLES, meshes[id].indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(end - k));
    stats.drawCalls++;
    k = next;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

// Draws one pass as runs of neighbouring items in `order` that share a mesh. `prepared` may be
// true just when `order` and the instance buffer already hold this same pass.
void Renderer::Impl::DrawMeshes(const DrawList& f, const Mat4& viewProj, bool transparent, bool prepared) {
  if (!prepared) PrepareInstances(f, transparent);
  if (order.empty()) return;
  const std::vector<MeshItem>& items = f.Meshes();
  const int viewWinding = Determinant3(f.camera.View().m) < 0 ? -1 : 1;
  GLuint current = 0;
  // Opaque items are sorted by mesh, so each mesh makes one run. Transparent ones keep their
  // far-to-near order, so meshes A, A, B, A make three runs.
  for (size_t k = 0; k < order.size();) {
    MeshId id = items[order[k]].mesh;
    size_t end = k + 1;
    while (end < order.size() && items[order[end]].mesh == id) ++end;
    const GpuMesh& m = meshes[id];
    const bool traced = id == BuiltinMesh::Ball && !transparent;
    const int variant = LitVariant(k, end);
    GLuint program = traced ? ballPrograms[variant] : meshPrograms[variant];
    // Uniforms stay with their program, so they are set again only when the program changes from
    // one run to the next.
    if (program != current) {
      glUseProgram(program);
      SetLightingUniforms(program, f, viewProj);
      current = program;
    }
    glBindVertexArray(traced ? ballVao : m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    PointInstanceAttributes(k);
    if (traced) {
      // Alpha to coverage turns the ball's edge alpha into covered samples, which has an effect
      // only with a multisampled target.
      const bool smooth = targets.samples > 0;
      glUniform1f(glGetUniformLocation(program, "uSmoothEdges"), smooth ? 1.0f : 0.0f);
      if (smooth) glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
      glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(end - k));
      glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
      stats.triangles += 2 * int(end - k);
    } else if (transparent) {
      // Depth first, so only the nearest surface of the glass blends (its back faces stay hidden);
      // the depth-only shader spares that pass the lighting.
      glUseProgram(shadowMeshProgram);
      glUniformMatrix4fv(glGetUniformLocation(shadowMeshProgram, "uViewProj"), 1, GL_FALSE, viewProj.m);
      // A closed glass's back faces would lose to its front ones in that pass anyway.
      CullHiddenFaces(m, k, end, viewWinding);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glDepthMask(GL_TRUE);
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(end - k));
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glDepthMask(GL_FALSE);
      // Back to the lit program, which also keeps `current` truthful for the next run. The second
      // draw lands on depths equal to those just written and passes because Render set the depth
      // test to LEQUAL.
      glUseProgram(program);
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(end - k));
      glDisable(GL_CULL_FACE);
      stats.drawCalls++;
      stats.triangles += m.triangles * int(end - k);
    } else {
      CullHiddenFaces(m, k, end, viewWinding);
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(end - k));
      glDisable(GL_CULL_FACE);
      stats.triangles += m.triangles * int(end - k);
    }
    stats.drawCalls++;
    stats.meshInstances += int(end - k);
    k = end;
  }
  glBindVertexArray(0);
}

void Renderer::Impl::CullHiddenFaces(const GpuMesh& m, size_t first, size_t end, int viewWinding) {
  // A software renderer pays for every pixel it rasterises, hidden or not. The camera's view
  // mirrors (its z is negated for GL), and so may a model.
  const int facing = m.closed ? Winding(first, end) * viewWinding : 0;
  if (!facing) return;
  glEnable(GL_CULL_FACE);
  glFrontFace(facing > 0 ? GL_CCW : GL_CW);
}

// One face-winding setting covers a whole instanced draw, so the instances must agree:
// determinants 2 and 3 give 1, while 2 and -1 give 0. A flattened model also gives 0, and so does
// an empty range.
int Renderer::Impl::Winding(size_t first, size_t end) const {
  int sign = 0;
  for (size_t k = first; k < end; ++k) {
    const float det = Determinant3(instances[k].model);
    const int s = det > 0 ? 1 : det < 0 ? -1 : 0;
    if (s == 0 || (sign != 0 && s != sign)) return 0;
    sign = s;
  }
  return sign;
}

// One patterned instance puts its whole run on the pattern variant, as a run is a single draw with
// a single program.
int Renderer::Impl::LitVariant(size_t first, size_t end) const {
  int v = shadowsOn ? kShadows : 0;
  for (size_t k = first; k < end; ++k)
    if (instances[k].rimLit[2] != 0) return v | kPatterns;
  return v;
}

// Expects prog to be in use. A uniform that a variant lacks has location -1, which GL ignores, so
// the same calls serve the variants with and without shadows.
void Renderer::Impl::SetLightingUniforms(GLuint prog, const DrawList& f, const Mat4& viewProj) {
  const Lighting& l = f.lighting;
  glUniformMatrix4fv(glGetUniformLocation(prog, "uViewProj"), 1, GL_FALSE, viewProj.m);
  Uniform3(prog, "uCamPos", f.camera.position);
  // The list gives the way the light travels; negated, the vectors point from a surface towards
  // the light.
  Uniform3(prog, "uKeyDir", (-l.keyDirection).Normalized());
  Uniform3(prog, "uFillDir", (-l.fillDirection).Normalized());
  UniformLinear(prog, "uKeyColor", l.key, l.keyIntensity);
  UniformLinear(prog, "uFillColor", l.fill, l.fillIntensity);
  UniformLinear(prog, "uSky", l.sky);
  UniformLinear(prog, "uGround", l.ground);
  UniformLinear(prog, "uRim", l.rim);
  glUniform1f(glGetUniformLocation(prog, "uExposure"), l.exposure);
  glUniformMatrix4fv(glGetUniformLocation(prog, "uShadowMatrix"), 1, GL_FALSE, shadowMatrix.m);
  glUniform1f(glGetUniformLocation(prog, "uShadowStrength"), shadowsOn ? Clamp01(l.shadowStrength) : 0.0f);
  // Unit 2 keeps the shadow map clear of the font and image units of the canvas. Unit 0 is made
  // active again for code that binds textures without choosing a unit.
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(glGetUniformLocation(prog, "uShadowMap"), 2);
}

// No base-instance in GLES 3.0: point the instance attributes at the run instead.
void Renderer::Impl::PointInstanceAttributes(size_t first) {
  // A MeshInstance is 128 bytes, eight vec4s: for a run starting at instance 5 the base is 640,
  // and attribute 7, the colour after the four matrix columns, starts at 640 + 64 = 704. The
  // instance buffer must be bound, as the pointers refer to it.
  const size_t base = first * sizeof(MeshInstance);
  for (GLuint a = 0; a < 8; ++a)
    glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), reinterpret_cast<void*>(base + a * 16));
}

// Packs the ordinary billboards first and the additive ones after them into one buffer, then draws
// each group with its own blending. Within a group the list's order is kept; nothing is sorted by
// depth.
void Renderer::Impl::DrawBillboards(const DrawList& f, const Mat4& viewProj) {
  const std::vector<Billboard>& all = f.Billboards();
  if (all.empty()) return;
  billboardData.clear();
  size_t smokeCount = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (const Billboard& b : all) {
      if (b.additive != (pass == 1)) continue;
      BillboardInstance in;
      in.posSize[0] = b.position.x;
      in.posSize[1] = b.position.y;
      in.posSize[2] = b.position.z;
      in.posSize[3] = b.size;
      CopyColor(b.color, in.color);
      in.stretchRot[0] = b.stretch.x;
      in.stretchRot[1] = b.stretch.y;
      in.stretchRot[2] = b.stretch.z;
      in.stretchRot[3] = b.rotationDeg * kDeg2Rad;
      billboardData.push_back(in);
      if (pass == 0) ++smokeCount;
    }
  glBindBuffer(GL_ARRAY_BUFFER, billboardVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(billboardData.size() * sizeof(BillboardInstance)), billboardData.data(), GL_STREAM_DRAW);
  glUseProgram(billboardProgram);
  glUniformMatrix4fv(glGetUniformLocation(billboardProgram, "uViewProj"), 1, GL_FALSE, viewProj.m);
  const Quat& q = f.camera.rotation;
  Uniform3(billboardProgram, "uCamRight", q * Vec3{1, 0, 0});
  Uniform3(billboardProgram, "uCamUp", q * Vec3{0, 1, 0});
  Uniform3(billboardProgram, "uCamForward", q * Vec3{0, 0, 1});
  glBindVertexArray(billboardVao);
  const size_t counts[2] = {smokeCount, billboardData.size() - smokeCount};
  for (int pass = 0; pass < 2; ++pass) {
    if (!counts[pass]) continue;
    // The additive group starts right behind the other one: after 3 ordinary billboards of 48
    // bytes each, its attributes begin at byte 144.
    const size_t base = (pass == 0 ? 0 : smokeCount) * sizeof(BillboardInstance);
    for (GLuint a = 0; a < 3; ++a)
      glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance), reinterpret_cast<void*>(base + a * 16));
    glUniform1f(glGetUniformLocation(billboardProgram, "uAdditive"), float(pass));
    // Plain addition gives the same sum in any order, so overlapping glows need no sorting.
    if (pass == 1) glBlendFunc(GL_ONE, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(counts[pass]));
    stats.drawCalls++;
  }
  stats.billboards = int(billboardData.size());
  // The transparent meshes and world texts that follow expect normal alpha blending, which the
  // additive group may have replaced.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
}

// Uploads the list's quads, works out which shader features each one needs and draws every batch
// in as few calls as that allows. ppu is pixels per canvas unit and, with viewportH, turns clip
// rectangles into pixels.
void Renderer::Impl::DrawCanvas(const UiList& list, const Mat4& mvp, float ppu, int viewportH) {
  if (list.Empty()) return;
  const std::vector<UiVertex>& v = list.Vertices();
  const size_t quads = v.size() / 4;
  glBindVertexArray(canvasVao);
  if (quads > canvasIndexQuads) {
    // The indices follow one fixed pattern, so the buffer is rebuilt only when a list outgrows it,
    // and at least doubles: if it holds 100 quads and 150 are needed, it is made for 200.
    // canvasVao must be bound, since that selects the buffer being filled.
    size_t n = std::max(quads, canvasIndexQuads * 2);
    std::vector<uint32_t> idx(n * 6);
    for (uint32_t q = 0; q < n; ++q) {
      const uint32_t b = q * 4, pattern[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::memcpy(&idx[q * 6], pattern, sizeof pattern);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    canvasIndexQuads = n;
  }
  glBindBuffer(GL_ARRAY_BUFFER, canvasVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(UiVertex)), v.data(), GL_STREAM_DRAW);
  quadFeatures.resize(quads);
  for (size_t q = 0; q < quads; ++q) {
    const UiVertex& a = v[q * 4];
    const UiVertex& c = v[q * 4 + 2];
    const float* p = a.params;
    const int kind = int(p[0] + 0.5f);
    int need = kind == UiList::kSolid ? 0
               : kind == UiList::kGlyph ? kCanvasGlyphs
               : kind >= UiList::kImage ? kCanvasImages
                                        : kCanvasShapes;
    // A radial fill with params[2] at 1 or more does without the radial code.
    if (int(p[1] + 0.5f) == int(FillMode::Radial) && p[2] < 1) need |= kCanvasRadial;
    // Vertices 0 and 2 are opposite corners, so this is the quad's area in pixels. A 100 x 100
    // quad at 2 pixels per unit covers 40000 and is big against the limit of 16384; at 1 pixel per
    // unit it covers 10000 and is not.
    if (std::fabs((c.x - a.x) * (c.y - a.y)) * ppu * ppu >= kBigQuadPixels) need |= kCanvasBig;
    quadFeatures[q] = uint8_t(need);
  }
  // Starts unset because other passes change the program between canvas draws.
  int current = -1;
  for (const UiBatch& b : list.Batches()) {
    if (!b.quads) continue;
    // Unit 0 has to be active before FontTextureFor, which may bind and upload the atlas there.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, b.font ? FontTextureFor(*b.font) : textures[0]);
    glActiveTexture(GL_TEXTURE1);
    GLuint tex = b.texture < textures.size() && textures[b.texture] ? textures[b.texture] : textures[0];
    glBindTexture(GL_TEXTURE_2D, tex);
    if (b.clip.w >= 0) {
      glEnable(GL_SCISSOR_TEST);
      // GL measures the scissor box from the bottom: in a viewport 1080 high at 2 pixels per unit,
      // a clip at y = 100 with height 50 starts at 1080 - 300 = 780. A negative clip width means
      // no clipping.
      glScissor(GLint(b.clip.x * ppu), GLint(float(viewportH) - (b.clip.y + b.clip.h) * ppu), GLsizei(b.clip.w * ppu + 0.5f),
                GLsizei(b.clip.h * ppu + 0.5f));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // A big quad draws with the variant that has only the features it needs; small quads between
    // them share one call with the features of them all (a call costs more than their pixels).
    const size_t first = b.first / 4, last = first + b.quads;
    for (size_t q = first; q < last;) {
      int run = quadFeatures[q];
      size_t end = q + 1;
      for (; end < last; ++end) {
        const int next = quadFeatures[end];
        // Ends the run when the features differ and a big quad is on either side. Small shapes (1)
        // and glyphs (2) merge into variant 3; a big solid quad (16) after them starts its own
        // run, and small solid quads behind it may join, as they need nothing more.
        if ((next | kCanvasBig) != (run | kCanvasBig) && ((next | run) & kCanvasBig)) break;
        run |= next;
      }
      const int variant = run & ~kCanvasBig;
      if (variant != current) {
        glUseProgram(canvasPrograms[variant]);
        glUniformMatrix4fv(canvasMvp[variant], 1, GL_FALSE, mvp.m);
        current = variant;
      }
      // Six 4-byte indices per quad make 24 bytes, so the offset q * 24 starts at quad q.
      glDrawElements(GL_TRIANGLES, GLsizei((end - q) * 6), GL_UNSIGNED_INT, reinterpret_cast<void*>(q * 24));
      stats.drawCalls++;
      q = end;
    }
  }
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_SCISSOR_TEST);
  stats.canvasQuads += int(quads);
  glBindVertexArray(0);
}

// Lays each text out as a small canvas of its own and draws it through a matrix that places it in
// the world. The scale of 1 and viewport height of 1 passed on stand in for pixel sizes, which
// have no meaning here.
void Renderer::Impl::DrawWorldTexts(const DrawList& f, const Mat4& viewProj) {
  static thread_local UiList scratch;
  for (const WorldText& t : f.Texts()) {
    if (!t.font || t.text.empty()) continue;
    scratch.Clear();
    TextStyle style;
    style.size = t.height;
    style.color = t.color;
    style.outlineColor = t.outlineColor;
    style.outlineWidth = t.outlineWidth;
    style.charSpacing = t.charSpacing;
    scratch.Text(*t.font, t.text, Rect{0, 0, 0, 0}, style);
    // The canvas runs y down; world text reads with y up.
    Mat4 model = Mat4::TRS(t.position, t.faceCamera ? f.camera.rotation : t.rotation, {1, -1, 1});
    // Set for each text, since the one before may have chosen the other way; texts on top ignore
    // the scene's depth.
    if (t.onTop) glDisable(GL_DEPTH_TEST); else glEnable(GL_DEPTH_TEST);
    DrawCanvas(scratch, viewProj * model, 1, 1);
  }
  glEnable(GL_DEPTH_TEST);
}

}  // namespace plk::gfx
