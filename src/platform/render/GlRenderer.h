#pragma once
// Carries out a DrawList with OpenGL 3.3 core / ES 3.0: the sky, lit meshes, grass
// instanced from each cloud's one instance buffer (only changed ranges re-sent), particle
// sprites and contact shadows instanced from buffers streamed each frame, and the
// back-buffer read for screenshots. Needs a current GL context for its whole life.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Result.h"
#include "platform/render/DrawList.h"
#include "platform/render/PointCloud.h"

namespace platform {

class Mesh;
class Texture;
struct Material;

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders; the failure names the shader file or program.
  Result<void> Init(bool gles);
  // Draws into the default framebuffer of `width` x `height` pixels; returns the bytes
  // sent to the GPU for meshes and instances.
  int64_t Draw(const DrawList& list, int width, int height, float time);
  // Multisampling of the scene (not of the UI drawn over it): 0 or 1 is off, otherwise the
  // samples a pixel (clamped to what the GPU offers). May change between frames.
  void SetSamples(int samples) { wantSamples_ = samples; }
  // What the last frame used (1 when off).
  int Samples() const { return samples_; }
  // The scene's resolution as a share of the window's, 0.25..1 (the UI stays sharp: it is
  // drawn after, at the window's). Below 1 the scene is not multisampled.
  void SetRenderScale(float scale) { renderScale_ = scale < 0.25f ? 0.25f : scale > 1.0f ? 1.0f : scale; }
  float RenderScale() const { return renderScale_; }
  // The back buffer as RGBA rows, bottom row first.
  bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba);

 private:
  struct Program;
  struct GpuMesh;
  struct GpuCloud;
  struct GpuTexture;

  Program* ProgramFor(const std::string& shader, bool points);
  Result<void> Build(const std::string& name, const std::string& file, std::vector<std::string> defines);
  GpuMesh* Upload(Mesh& mesh, int64_t& bytes);
  GpuCloud* Upload(PointCloud& cloud, int64_t& bytes);
  unsigned TextureFor(Texture* texture);
  void UsePass(Program& p, const DrawList& list, const DrawList::Pass& pass, float time);
  void SetMaterial(Program& p, const Material& m, const Matrix4& model);
  void UploadParticles(const DrawList& list, int64_t& bytes);
  void UploadInstances(const DrawList& list, int64_t& bytes);
  void BindInstances(GpuMesh& g, uint32_t first);
  void DrawParticles(const DrawList& list, const DrawList::Pass& pass, float time);
  void UploadShadows(const DrawList& list, int64_t& bytes);
  // Returns whether it drew (and so changed the program in use).
  bool DrawShadows(const DrawList& list, const DrawList::Pass& pass, float time);
  void Sweep();
  // The scene's own target: multisampled, or (scaled) single-sampled at the scene's size.
  bool PrepareTarget(int width, int height, bool scaled);
  void ReleaseTarget();

  bool gles_ = false;
  std::unordered_map<std::string, std::unique_ptr<Program>> programs_;
  std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<uint64_t, std::unique_ptr<GpuCloud>> clouds_;
  std::unordered_map<uint64_t, std::unique_ptr<GpuTexture>> textures_;
  std::vector<std::string> missingShaders_;  // unknown names already logged
  std::vector<unsigned> reportedErrors_;
  unsigned bladeVbo_ = 0;
  unsigned skyVao_ = 0;
  unsigned quadVbo_ = 0;  // a sprite's four corners
  unsigned particleVao_ = 0, particleVbo_ = 0;
  size_t particleCapacity_ = 0;  // sprites the particle buffer holds
  unsigned shadowVao_ = 0, shadowVbo_ = 0;
  size_t shadowCapacity_ = 0;  // discs the shadow buffer holds
  unsigned instanceVbo_ = 0;     // the frame's mesh instances, streamed
  size_t instanceCapacity_ = 0;
  unsigned whiteTexture_ = 0;
  uint64_t frame_ = 0;
  // The multisampled target the scene draws into, resolved into the back buffer.
  int wantSamples_ = 4, samples_ = 1, maxSamples_ = 0;
  float renderScale_ = 1;
  unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  int msWidth_ = 0, msHeight_ = 0, msSamples_ = 0;
  std::vector<PointCloud::SlotRange> ranges_;
};

}  // namespace platform
