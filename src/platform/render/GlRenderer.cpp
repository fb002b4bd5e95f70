/*
 * Draws a DrawList with OpenGL, on desktop GL or ES. Init compiles the programs and makes the
 * shared buffers, and must succeed before Draw. Draw uploads clouds, particles, shadows and
 * instances first, then runs each pass in the order sky, opaque meshes, grass, contact shadows,
 * blended meshes, particles, and finally copies an offscreen target to the window if one was used.
 * Meshes and textures are uploaded when first drawn. GPU copies are kept by serial number,
 * refreshed when a version changes and freed by Sweep. All of it needs the GL context current.
 */
#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderSource.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {

// Blade shapes in one buffer, each a triangle strip of (across, up) pairs.
constexpr float kBlades[] = {
    // shape 0: five triangles
    -1, 0, 1, 0, -1, 0.35f, 1, 0.35f, -1, 0.7f, 1, 0.7f, 0, 1,
    // shape 1: three triangles
    -1, 0, 1, 0, -1, 0.5f, 1, 0.5f, 0, 1,
    // shape 2: one triangle
    -1, 0, 1, 0, 0, 1};
// Offsets and lengths count vertices, not floats, and must follow kBlades: 7 vertices for shape 0,
// then 5, so shape 2 starts at 12. A strip of 7 vertices makes 5 triangles.
constexpr GLint kShapeFirst[3] = {0, 7, 12};
constexpr GLsizei kShapeCount[3] = {7, 5, 3};

// The same far-off point FrameBuilder assumes when the global is not set, so the thinning and the
// shader agree that nothing is near.
constexpr Vector4 kFarAway{0, -1e5f, 0, 0};  // where nothing bends grass

constexpr float kQuad[] = {-1, -1, 1, -1, -1, 1, 1, 1};  // a triangle strip
// The attribute pointers in DrawParticles read four floats, four floats and four bytes, 16 + 16 +
// 4 = 36. A changed struct stops the build here instead of drawing garbage.
static_assert(sizeof(DrawList::ParticleSprite) == 36, "the particle shader reads this layout");
static_assert(sizeof(DrawList::ShadowDisc) == 20, "the shadow shader reads this layout");
// The smallest store, in elements rather than bytes; shadows and mesh instances use it too.
constexpr size_t kMinParticleCapacity = 256;

// One source file can serve several programs: define, when not null, is passed to the
// preprocessing of both stages and selects the variant.
struct ShaderEntry {
  const char* name;
  const char* file;
  const char* define;
};
constexpr ShaderEntry kShaders[] = {
    {"Lit", "lit", nullptr},     {"Unlit", "lit", "UNLIT"},    {"Grass", "grass", nullptr},
    {"GrassCut", "grass", "CUT"}, {"Sky", "sky", nullptr},    {"Particle", "particle", nullptr},
    {"Shadow", "shadow", nullptr},
};

// Returns 0 on failure, after deleting the shader and copying the driver's log to error. GL hands
// out no shader named 0, so callers can test the result directly.
GLuint Compile(GLenum stage, const std::string& src, std::string* error) {
  GLuint s = glCreateShader(stage);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// These overloads skip location -1, which GL reports for a uniform the linked program does not
// use. That lets one set of calls serve all programs.
void Uniform(GLint loc, Vector3 v) {
  if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
}
// Sends three components; a colour's alpha is dropped. SetMaterial therefore sets the material
// colour itself, with four.
void Uniform(GLint loc, Color c) {
  if (loc >= 0) glUniform3f(loc, c.r, c.g, c.b);
}
void Uniform(GLint loc, float f) {
  if (loc >= 0) glUniform1f(loc, f);
}
// GL_FALSE means no transposing, so the matrix must already be stored column by column.
void Uniform(GLint loc, const Matrix4& m) {
  if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.Data());
}

}  // namespace

// A linked program with its uniform locations looked up once. Those that the shader lacks stay at
// -1 and are skipped when values are set.
struct GlRenderer::Program {
  GLuint id = 0;
  bool grass = false;
  GLint model = -1, view = -1, proj = -1, viewportHeight = -1, viewProj = -1, invViewProj = -1, eye = -1, color = -1, mainTex = -1, hasTexture = -1, time = -1,
        lod = -1, densityScale = -1, sunDir = -1, sunColor = -1, skyColor = -1, groundColor = -1, horizonColor = -1, ambient = -1,
        fogStart = -1, fogEnd = -1;
  std::unordered_map<std::string, GLint> globals;  // location by global name, -1 when absent
  uint64_t globalsVersion = 0;
  // Absent names are cached as -1 as well, so a global that this shader does not use costs one GL
  // query in total and not one per pass.
  GLint Global(const std::string& name) {
    auto it = globals.find(name);
    if (it != globals.end()) return it->second;
    GLint loc = glGetUniformLocation(id, name.c_str());
    globals.emplace(name, loc);
    return loc;
  }
};

// The GPU copy of a mesh. version is the mesh version last uploaded, lastFrame the last frame that
// used it, and owner tells Sweep whether the mesh still exists without keeping it alive.
struct GlRenderer::GpuMesh {
  std::weak_ptr<Mesh> owner;
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint64_t version = 0;
  GLsizei count = 0;
  bool indexed = false;
  uint64_t lastFrame = 0;
  bool instanced = false;  // the instance attributes are set up on its array
};

// Like GpuMesh, but versioned by layout: changes within an unchanged layout arrive as dirty ranges
// and do not need the whole buffer again.
struct GlRenderer::GpuCloud {
  std::weak_ptr<PointCloud> owner;
  GLuint vao = 0, vbo = 0;
  uint64_t layoutVersion = 0;
  uint64_t lastFrame = 0;
};

struct GlRenderer::GpuTexture {
  std::weak_ptr<Texture> owner;
  GLuint id = 0;
  uint64_t version = 0;
  uint64_t lastFrame = 0;
};

// Constructor and destructor are defined below the nested structs because the maps own such
// objects, and destroying those needs the complete types.
GlRenderer::GlRenderer() = default;

// The GL context must still be current here. Names that were never generated are 0, which the GL
// delete calls ignore.
GlRenderer::~GlRenderer() {
  for (auto& [k, p] : programs_) glDeleteProgram(p->id);
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ibo);
  }
  for (auto& [k, c] : clouds_) {
    glDeleteVertexArrays(1, &c->vao);
    glDeleteBuffers(1, &c->vbo);
  }
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t->id);
  glDeleteBuffers(1, &bladeVbo_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteBuffers(1, &quadVbo_);
  glDeleteBuffers(1, &particleVbo_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &shadowVbo_);
  glDeleteVertexArrays(1, &shadowVao_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  ReleaseTarget();
  glDeleteTextures(1, &whiteTexture_);
}

// Loads, compiles and links one program and files it under name. It enters programs_ only when
// complete, so a failure leaves no half-built entry behind.
Result<void> GlRenderer::Build(const std::string& name, const std::string& file, std::vector<std::string> defines) {
  std::string why;
  auto vs = ShaderSource::Load("shaders/" + file + ".vert");
  if (!vs) return Failure{vs.Error()};
  auto fs = ShaderSource::Load("shaders/" + file + ".frag");
  if (!fs) return Failure{fs.Error()};
  GlslDialect d = gles_ ? GlslDialect::Es300 : GlslDialect::Core330;
  GLuint v = Compile(GL_VERTEX_SHADER, ShaderSource::Prepare(vs.Value(), d, defines), &why);
  // The fragment stage is not tried after a vertex failure, so why keeps the log of the stage that
  // failed.
  GLuint f = v ? Compile(GL_FRAGMENT_SHADER, ShaderSource::Prepare(fs.Value(), d, defines), &why) : 0;
  if (!v || !f) {
    if (v) glDeleteShader(v);
    return Failure{name + ": " + why};
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, v);
  glAttachShader(id, f);
  glLinkProgram(id);
  // Deleting attached shaders just marks them; GL frees them together with the program, so no
  // handle has to be kept.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(id, sizeof log, nullptr, log);
    glDeleteProgram(id);
    return Failure{name + ": " + log};
  }
  auto p = std::make_unique<Program>();
  p->id = id;
  // Set by source file, so both Grass and GrassCut carry it. ProgramFor uses it to refuse these
  // programs for ordinary meshes.
  p->grass = file == "grass";
  auto loc = [id](const char* n) { return glGetUniformLocation(id, n); };
  p->model = loc("u_Model");
  p->view = loc("u_View");
  p->proj = loc("u_Proj");
  p->viewportHeight = loc("u_ViewportHeight");
  p->viewProj = loc("u_ViewProj");
  p->invViewProj = loc("u_InvViewProj");
  p->eye = loc("u_Eye");
  p->color = loc("u_Color");
  p->mainTex = loc("u_MainTex");
  p->hasTexture = loc("u_HasTexture");
  p->time = loc("u_Time");
  p->lod = loc("u_Lod");
  p->densityScale = loc("u_DensityScale");
  p->sunDir = loc("u_SunDir");
  p->sunColor = loc("u_SunColor");
  p->skyColor = loc("u_SkyColor");
  p->groundColor = loc("u_GroundColor");
  p->horizonColor = loc("u_HorizonColor");
  p->ambient = loc("u_Ambient");
  p->fogStart = loc("u_FogStart");
  p->fogEnd = loc("u_FogEnd");
  programs_[name] = std::move(p);
  return Result<void>::Success();
}

Result<void> GlRenderer::Init(bool gles) {
  gles_ = gles;
  for (const auto& s : kShaders) {
    std::vector<std::string> defines;
    if (s.define) defines.emplace_back(s.define);
    // Stops at the first failure and hands it to the caller, before any of the buffers below are
    // created.
    if (auto built = Build(s.name, s.file, defines); !built) return built;
  }
  glGenBuffers(1, &bladeVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, bladeVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof kBlades, kBlades, GL_STATIC_DRAW);
  // An array without attributes, for the sky: a core profile refuses to draw with no vertex array
  // bound.
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
  glGenBuffers(1, &particleVbo_);
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glEnableVertexAttribArray(0);
  // An attribute pointer remembers the buffer bound at the time of the call, so quadVbo_ has to be
  // bound just before it. Location 0 then stays with the quad while the others read instance data.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), reinterpret_cast<void*>(0));
  for (GLuint a = 1; a <= 3; ++a) {
    glEnableVertexAttribArray(a);
    // Divisor 1 advances these once per sprite instead of once per corner. Their pointers are set
    // in DrawParticles, because the start offset differs by pass.
    glVertexAttribDivisor(a, 1);
  }
  glGenBuffers(1, &shadowVbo_);
  glGenVertexArrays(1, &shadowVao_);
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), reinterpret_cast<void*>(0));
  glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
  using Disc = DrawList::ShadowDisc;
  glEnableVertexAttribArray(1);
  glVertexAttribDivisor(1, 1);
  // Four floats from center on: the three coordinates and the radius behind them. Alpha follows as
  // the fifth, which makes the 20 bytes asserted above.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Disc), reinterpret_cast<void*>(offsetof(Disc, center)));
  glEnableVertexAttribArray(2);
  glVertexAttribDivisor(2, 1);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Disc), reinterpret_cast<void*>(offsetof(Disc, alpha)));
  glBindVertexArray(0);
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and this texture has a single level; without
  // these calls it would be incomplete and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return Result<void>::Success();
}

// Point meshes get one of the two grass programs whatever else their material names. Other meshes
// get the program they name unless it expects different vertex data; in that case, or when the
// name is unknown, Lit is used.
GlRenderer::Program* GlRenderer::ProgramFor(const std::string& shader, bool points) {
  if (points) return programs_[shader == "GrassCut" ? "GrassCut" : "Grass"].get();
  auto it = programs_.find(shader);
  if (it != programs_.end() && !it->second->grass && shader != "Sky" && shader != "Particle" &&
      shader != "Shadow")
    return it->second.get();
  // Remembers the names already reported, so a wrong material logs once and not at every draw.
  if (std::find(missingShaders_.begin(), missingShaders_.end(), shader) == missingShaders_.end()) {
    missingShaders_.push_back(shader);
    Log::Error("renderer: no mesh shader '" + shader + "'; drawing with Lit");
  }
  return programs_["Lit"].get();
}

// Returns the mesh's GPU copy, refilling its buffers when the version differs. It may leave vertex
// array 0 bound, so callers bind the returned array afterwards. bytes grows by what was sent.
GlRenderer::GpuMesh* GlRenderer::Upload(Mesh& mesh, int64_t& bytes) {
  auto& slot = meshes_[mesh.Serial()];
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    slot->owner = mesh.weak_from_this();
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ibo);
  }
  GpuMesh& g = *slot;
  // Stamped before the early return, so that an unchanged mesh still counts as used for Sweep.
  g.lastFrame = frame_;
  if (g.version == mesh.Version()) return &g;
  g.version = mesh.Version();
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& uv = mesh.UV();
  const auto& c = mesh.Colors();
  std::vector<float> data;
  data.reserve(v.size() * 12);
  for (size_t i = 0; i < v.size(); ++i) {
    // Missing normals, UVs or colours get neutral defaults, so all meshes share one layout. A list
    // that is not empty must be as long as the vertices, since it is read by the same index.
    Vector3 nn = n.empty() ? Vector3::Up() : n[i];
    Vector2 t = uv.empty() ? Vector2() : uv[i];
    Color cc = c.empty() ? Color::White() : c[i];
    data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, t.x, t.y, cc.r, cc.g, cc.b, cc.a});
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  bytes += static_cast<int64_t>(data.size() * sizeof(float));
  // Position 3, normal 3, UV 2 and colour 4 make 12 floats or 48 bytes a vertex; the offsets 3, 6
  // and 8 below follow from that order.
  constexpr GLsizei kStride = 12 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(8 * sizeof(float)));
  const auto& idx = mesh.Indices();
  g.indexed = !idx.empty();
  if (g.indexed) {
    // The element buffer binding belongs to the vertex array, so g.vao must be bound at this point
    // for later draws to find the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    bytes += static_cast<int64_t>(idx.size() * 4);
    // Leaves out an incomplete last triangle: 10 indices draw as 9.
    g.count = static_cast<GLsizei>(idx.size() - idx.size() % 3);
  } else {
    g.count = static_cast<GLsizei>(v.size() - v.size() % 3);
  }
  // Unbound so that a later element buffer binding cannot end up in this mesh's array.
  glBindVertexArray(0);
  return &g;
}

// Brings a cloud's instance buffer up to date, either whole or by changed ranges. Draw calls it
// for list.clouds before any pass, as the grass loop looks up the entry without creating one.
GlRenderer::GpuCloud* GlRenderer::Upload(PointCloud& cloud, int64_t& bytes) {
  auto& slot = clouds_[cloud.Serial()];
  if (!slot) {
    slot = std::make_unique<GpuCloud>();
    slot->owner = cloud.weak_from_this();
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, bladeVbo_);
    glEnableVertexAttribArray(0);
    // Blade corners come from the shared shape buffer and are the same for all clouds. The
    // per-blade pointers at 1 to 4 are set at each draw, where the first slot is known.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), reinterpret_cast<void*>(0));
    for (GLuint a = 1; a <= 4; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
  }
  GpuCloud& g = *slot;
  g.lastFrame = frame_;
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  // A new layout may move blades to other slots or change their number, so patching ranges would
  // not do and the store is made afresh.
  if (g.layoutVersion != cloud.LayoutVersion()) {
    g.layoutVersion = cloud.LayoutVersion();
    cloud.TakeDirtyRanges(ranges_);  // the whole buffer goes, so the ranges are moot
    GLsizeiptr size = static_cast<GLsizeiptr>(cloud.Count()) * sizeof(PointInstance);
    glBufferData(GL_ARRAY_BUFFER, size, cloud.Instances(), GL_DYNAMIC_DRAW);
    bytes += size;
  } else {
    cloud.TakeDirtyRanges(ranges_);
    for (const auto& r : ranges_) {
      // Ranges count blades, so a range with first 10 and count 5 writes 5 instances, starting 10
      // instance sizes into the buffer.
      GLintptr offset = static_cast<GLintptr>(r.first) * sizeof(PointInstance);
      GLsizeiptr size = static_cast<GLsizeiptr>(r.count) * sizeof(PointInstance);
      glBufferSubData(GL_ARRAY_BUFFER, offset, size, cloud.Instances() + r.first);
      bytes += size;
    }
  }
  return &g;
}

unsigned GlRenderer::TextureFor(Texture* texture) {
  // Materials without a texture sample plain white, so a valid texture is bound in either case.
  if (!texture) return whiteTexture_;
  auto& slot = textures_[texture->Serial()];
  if (!slot) {
    slot = std::make_unique<GpuTexture>();
    slot->owner = texture->weak_from_this();
    glGenTextures(1, &slot->id);
  }
  GpuTexture& g = *slot;
  g.lastFrame = frame_;
  // Binds to whichever texture unit is active, which is why SetMaterial selects unit 0 before
  // calling.
  glBindTexture(GL_TEXTURE_2D, g.id);
  if (g.version != texture->Version()) {
    g.version = texture->Version();
    // Rows are tightly packed. With an alignment of 8 left by other code, a row 3 pixels wide, 12
    // bytes, would be read as 16 and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->Pixels().data());
    // Wrap and filter are applied together with the pixels, so changing repeat or smooth takes
    // effect at the next version change.
    GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (texture->smooth) {
      // Has to follow the pixel upload, as the smaller levels are computed from level 0 and would
      // otherwise show the old image.
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
  }
  return g.id;
}

// Makes the program current and sets what stays the same for a whole pass. Uniform values belong
// to a program, so this is needed at each switch, and SetMaterial must come after it.
void GlRenderer::UsePass(Program& p, const DrawList& /*list*/, const DrawList::Pass& pass, float time) {
  glUseProgram(p.id);
  const auto& l = pass.lighting;
  Uniform(p.viewProj, pass.viewProjection);
  Uniform(p.invViewProj, pass.viewProjection.Inverse());
  Uniform(p.eye, pass.eye);
  Uniform(p.time, time);
  Uniform(p.sunDir, l.sunDirection);
  Uniform(p.sunColor, l.sun);
  Uniform(p.skyColor, l.sky);
  Uniform(p.groundColor, l.ground);
  Uniform(p.horizonColor, l.horizon);
  Uniform(p.ambient, l.ambient);
  Uniform(p.fogStart, l.fogStart);
  Uniform(p.fogEnd, l.fogEnd);
  if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
  GLint moving = p.Global("_PositionMoving");
  // A program keeps its last uniform values, so when the global is not set the far-off point is
  // sent explicitly. Without it the shader would see zero, the world's origin, or an older
  // position.
  if (moving >= 0 && !Shader::HasGlobal("_PositionMoving")) glUniform4f(moving, kFarAway.x, kFarAway.y, kFarAway.z, kFarAway.w);
  for (const auto& [name, v] : Shader::Globals()) {
    GLint loc = p.Global(name);
    if (loc >= 0) glUniform4f(loc, v.x, v.y, v.z, v.w);
  }
}

// Expects p to be current already, since uniform calls act on the current program.
void GlRenderer::SetMaterial(Program& p, const Material& m, const Matrix4& model) {
  Uniform(p.model, model);
  Color c = m.color.Linear();
  if (p.color >= 0) glUniform4f(p.color, c.r, c.g, c.b, c.a);
  // Programs without this uniform skip the texture entirely, which also avoids uploading one they
  // would not sample.
  if (p.hasTexture >= 0) {
    Texture* t = m.MainTexture();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(t));
    glUniform1f(p.hasTexture, t ? 1.0f : 0.0f);
  }
}

// Returns the bytes sent to vertex, index and instance buffers; texture uploads are not counted.
// The size is the window's in pixels, and time goes to the shaders unchanged.
int64_t GlRenderer::Draw(const DrawList& list, int width, int height, float time) {
  // Advanced before any upload, so that the stamps left by Upload and TextureFor carry this
  // frame's number.
  ++frame_;
  int64_t bytes = 0;
  while (glGetError() != GL_NO_ERROR) {
  }  // left by others (ImGui's back end on ES leaves one each frame)
  // Ahead of the passes because several of them may read the same buffers, each from its own
  // range.
  for (PointCloud* cloud : list.clouds) Upload(*cloud, bytes);
  UploadParticles(list, bytes);
  UploadShadows(list, bytes);
  UploadInstances(list, bytes);

  // A scene drawn at a lower resolution goes into a target of its own, stretched over the
  // window at the end. The web build draws straight into the page's multisampled context,
  // which takes no blit, so it always draws at full resolution.
#ifdef __EMSCRIPTEN__
  const bool scaled = false;
#else
  // Without a positive size there is nothing to stretch, so an empty window counts as unscaled.
  const bool scaled = renderScale_ < 1.0f && width > 0 && height > 0;
#endif
  // A width of 1280 at scale 0.75 gives 960. The lower limit of 1 keeps a tiny window from asking
  // for an empty target.
  const int sceneWidth = scaled ? std::max(1, static_cast<int>(std::lround(width * renderScale_))) : width;
  const int sceneHeight = scaled ? std::max(1, static_cast<int>(std::lround(height * renderScale_))) : height;
  // Derived from the rounded size and not from renderScale_, so that a rectangle reaching the
  // window's edge also reaches the target's edge.
  const float sx = static_cast<float>(sceneWidth) / static_cast<float>(std::max(width, 1));
  const float sy = static_cast<float>(sceneHeight) / static_cast<float>(std::max(height, 1));
  bool offscreen = PrepareTarget(sceneWidth, sceneHeight, scaled);
  glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? msFbo_ : 0);
#ifdef GL_MULTISAMPLE
  // A desktop GL switch; ES (and the web build's header) has none: it always samples.
  if (offscreen && samples_ > 1 && !gles_) glEnable(GL_MULTISAMPLE);
#endif
  // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise part of
  // the last frame could remain.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, sceneWidth, sceneHeight);
  glDepthMask(GL_TRUE);
  glClearColor(0.08f, 0.09f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  // View space mirrors the scene's axes (the object looks along +z, GL along -z), so
  // triangles wound counter-clockwise in the scene arrive clockwise on screen.
  glFrontFace(GL_CW);

  for (const auto& windowPass : list.passes) {
    DrawList::Pass pass = windowPass;
    if (scaled) {
      auto& r = pass.rect;
      // Rounds both edges and takes the width from their difference, so neighbouring views meet
      // exactly. At 0.5, views 0 to 3 and 3 to 6 become 0 to 2 and 2 to 3; rounding the widths
      // alone would give 2 each and overlap. The far edges must be computed before r.x and r.y
      // change.
      int x1 = static_cast<int>(std::lround((r.x + r.width) * sx)), y1 = static_cast<int>(std::lround((r.y + r.height) * sy));
      r.x = static_cast<int>(std::lround(r.x * sx));
      r.y = static_cast<int>(std::lround(r.y * sy));
      r.width = std::max(1, x1 - r.x);
      r.height = std::max(1, y1 - r.y);
    }
    glViewport(pass.rect.x, pass.rect.y, pass.rect.width, pass.rect.height);
    glScissor(pass.rect.x, pass.rect.y, pass.rect.width, pass.rect.height);
    glDepthMask(GL_TRUE);
    // Clears depth inside this pass's rectangle, since the scissor is on. A later camera thus
    // draws over an earlier one instead of being hidden by its depth.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    // A pass that does not clear to sky keeps the colours already there, which allows one view to
    // be laid over another.
    if (pass.clearSky) {
      Program& sky = *programs_["Sky"];
      UsePass(sky, list, pass, time);
      // With the depth test off no depth is written either, so the sky stays behind everything
      // drawn afterwards.
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glBindVertexArray(skyVao_);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    Program* current = nullptr;
    // Skips UsePass while consecutive items share a program. Code that changes the program by
    // another way has to set current to null, or the next item would draw with the wrong one.
    auto use = [&](Program* p) {
      if (p != current) {
        UsePass(*p, list, pass, time);
        current = p;
      }
    };
    // The order matters: the program must be current before SetMaterial, and the array is bound
    // after Upload, which may unbind it. BindInstances then writes its pointers into that array.
    auto drawMesh = [&](const DrawList::MeshItem& item) {
      if (item.instanceCount == 0) return;
      Program* p = ProgramFor(item.material->shader, false);
      use(p);
      GpuMesh* g = Upload(*item.mesh, bytes);
      SetMaterial(*p, *item.material, item.model);
      glBindVertexArray(g->vao);
      BindInstances(*g, item.firstInstance);
      auto n = static_cast<GLsizei>(item.instanceCount);
      if (g->indexed)
        glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr, n);
      else
        glDrawArraysInstanced(GL_TRIANGLES, 0, g->count, n);
    };

    glEnable(GL_CULL_FACE);
    for (uint32_t i = pass.opaqueBegin; i < pass.opaqueEnd; ++i) drawMesh(list.opaque[i]);

    // Blades are flat strips seen from either side, so culling would remove those turned away.
    glDisable(GL_CULL_FACE);
    for (uint32_t i = pass.grassBegin; i < pass.grassEnd; ++i) {
      const auto& item = list.grass[i];
      Program* p = ProgramFor(item.cutLook ? "GrassCut" : "Grass", true);
      use(p);
      SetMaterial(*p, *item.material, item.model);
      if (p->lod >= 0) glUniform4f(p->lod, item.lod.nearFull, item.lod.falloff, item.lod.farthest, 0.0f);
      if (p->densityScale >= 0) glUniform2f(p->densityScale, item.densityScale, item.lod.closeFull);
      // Relies on the uploads at the start of Draw: list.clouds must hold the cloud of every grass
      // item, or this entry would be null.
      GpuCloud& g = *clouds_[item.cloud->Serial()];
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      // With a buffer bound, the pointer argument is a byte offset. Moving it to the first slot
      // replaces a base instance argument, which ES 3.0 does not offer.
      const char* base = reinterpret_cast<const char*>(static_cast<uintptr_t>(item.firstSlot) * sizeof(PointInstance));
      constexpr GLsizei kStride = sizeof(PointInstance);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, base + offsetof(PointInstance, position));
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, base + offsetof(PointInstance, length));
      // Normalised integers reach the shader as floats: colours from 0 to 1, the signed bytes of
      // the next attribute from -1 to 1.
      glVertexAttribPointer(3, 4, GL_UNSIGNED_SHORT, GL_TRUE, kStride, base + offsetof(PointInstance, color));
      glVertexAttribPointer(4, 4, GL_BYTE, GL_TRUE, kStride, base + offsetof(PointInstance, normal));
      // item.shape indexes both tables and so must lie between 0 and 2.
      glDrawArraysInstanced(GL_TRIANGLE_STRIP, kShapeFirst[item.shape], kShapeCount[item.shape],
                            static_cast<GLsizei>(item.count));
    }

    // Over the ground and the cut stubble just drawn; tall blades in front of a disc keep
    // it hidden where they stand.
    if (DrawShadows(list, pass, time)) current = nullptr;

    if (pass.blendedBegin < pass.blendedEnd) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Transparent surfaces test depth but do not write it, so they cannot hide one another.
      // Their look then rests on the far-to-near order FrameBuilder gave them.
      glDepthMask(GL_FALSE);
      glEnable(GL_CULL_FACE);
      for (uint32_t i = pass.blendedBegin; i < pass.blendedEnd; ++i) drawMesh(list.blended[i]);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
    DrawParticles(list, pass, time);
  }

  glBindVertexArray(0);
  glUseProgram(0);
  // Must be off before the copy below, because a blit is clipped by the scissor box of the
  // framebuffer it writes to.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glViewport(0, 0, width, height);
  if (offscreen) {
    // Resolve (or stretch) into the back buffer, where the UI and a screenshot read it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Without scaling both rectangles are equal, as resolving a multisampled source requires. With
    // scaling the source has one sample per pixel, so linear stretching is allowed.
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      scaled ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  if (frame_ % 120 == 0) Sweep();
  // A GL error here is a renderer bug; say so once per kind instead of every frame.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    // GL error codes are few, so a linear search through those already reported is enough.
    if (std::find(reportedErrors_.begin(), reportedErrors_.end(), e) != reportedErrors_.end()) continue;
    reportedErrors_.push_back(e);
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(e));
    Log::Error(std::string("renderer: GL error ") + code + " while drawing");
  }
  return bytes;
}

// Makes sure a fitting offscreen target exists and returns whether to draw into it; false means
// the window's own framebuffer. samples_ is set to the count in use.
bool GlRenderer::PrepareTarget(int width, int height, bool scaled) {
#ifdef __EMSCRIPTEN__
  // WebGL 2 refuses to blit a multisampled target into the page's back buffer (the
  // scene stayed black), so the page's context is multisampled itself (its antialias
  // attribute, set by Window::Open) and the renderer draws straight into it.
  if (samples_ <= 1) {
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    samples_ = std::max(1, static_cast<int>(samples));
  }
  (void)width;
  (void)height;
  (void)scaled;
  return false;
#else
  if (maxSamples_ == 0) {
    GLint max = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &max);
    maxSamples_ = std::max(1, static_cast<int>(max));
  }
  // Limits the wish to what the driver offers: 8 wanted with a maximum of 4 gives 4, and zero or
  // less gives 1.
  int samples = std::clamp(wantSamples_, 1, maxSamples_);
  samples_ = samples;
  // Stretching needs a single-sampled source; 0 asks for plain storage.
  if (scaled) {
    samples = 0;
    samples_ = 1;
  }
  // One sample at full size gains nothing from a detour, so the target's memory is given back.
  if ((samples <= 1 && !scaled) || width <= 0 || height <= 0) {
    ReleaseTarget();
    samples_ = 1;
    return false;
  }
  // Reuses the target while size and sample count are unchanged. A scaled target is recorded with
  // 0 samples, so switching between the two kinds also rebuilds it.
  if (msFbo_ && msWidth_ == width && msHeight_ == height && msSamples_ == samples) return true;
  ReleaseTarget();
  glGenFramebuffers(1, &msFbo_);
  glGenRenderbuffers(1, &msColor_);
  glGenRenderbuffers(1, &msDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
  // Colour and depth need the same size and sample count, or the framebuffer would be incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete && scaled) {
    Log::Error("renderer: no target for a scaled scene; drawing at full resolution");
    ReleaseTarget();
    renderScale_ = 1;
    return false;
  }
  if (!complete) {
    Log::Error("renderer: no multisampled target of " + std::to_string(samples) + " samples; drawing without");
    ReleaseTarget();
    // Lowers the wish itself, so that later frames take the early way out above and do not repeat
    // the failing allocation and its log line.
    wantSamples_ = 1;
    samples_ = 1;
    return false;
  }
  msWidth_ = width;
  msHeight_ = height;
  msSamples_ = samples;
  return true;
#endif
}

void GlRenderer::ReleaseTarget() {
  // msFbo_ stands for all three objects, which are created and deleted together, so calling this
  // twice does no harm.
  if (!msFbo_) return;
  glDeleteFramebuffers(1, &msFbo_);
  glDeleteRenderbuffers(1, &msColor_);
  glDeleteRenderbuffers(1, &msDepth_);
  msFbo_ = msColor_ = msDepth_ = 0;
  msWidth_ = msHeight_ = msSamples_ = 0;
}

// Sends the mesh instances of all passes in one go; items find theirs through firstInstance.
void GlRenderer::UploadInstances(const DrawList& list, int64_t& bytes) {
  if (list.instances.empty()) return;
  if (!instanceVbo_) glGenBuffers(1, &instanceVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // As for particles: a fresh store each frame, grown by doubling.
  if (list.instances.size() > instanceCapacity_)
    instanceCapacity_ = std::max({list.instances.size(), instanceCapacity_ * 2, kMinParticleCapacity});
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(DrawList::MeshInstance)), nullptr,
               GL_STREAM_DRAW);
  // Just the used part is written and counted, while the store keeps its full capacity. From 256,
  // a need of 300 grows it to 512 and a need of 2000 to 2000.
  GLsizeiptr size = static_cast<GLsizeiptr>(list.instances.size() * sizeof(DrawList::MeshInstance));
  glBufferSubData(GL_ARRAY_BUFFER, 0, size, list.instances.data());
  bytes += size;
}

// Points the bound vertex array at the instances from first on. The caller must have bound g's
// array, as both the enabling and the pointers are stored in it.
void GlRenderer::BindInstances(GpuMesh& g, uint32_t first) {
  // Locations 4..7: the model matrix by column; 8: the colour.
  if (!g.instanced) {
    g.instanced = true;
    // Needed once per array, because enabling and divisors persist there; the pointers below
    // change with every draw.
    for (GLuint a = 4; a <= 8; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  using Instance = DrawList::MeshInstance;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const char* base = reinterpret_cast<const char*>(static_cast<uintptr_t>(first) * sizeof(Instance));
  constexpr GLsizei kStride = sizeof(Instance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, kStride, base + offsetof(Instance, model) + c * 4 * sizeof(float));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kStride, base + offsetof(Instance, color));
}

// Fills one buffer for all passes, and DrawParticles picks its range by offset. An empty list
// leaves the old contents, which no pass then refers to.
void GlRenderer::UploadParticles(const DrawList& list, int64_t& bytes) {
  if (list.particles.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // Re-specifying the store each frame lets the driver hand out fresh memory instead of
  // waiting for last frame's draws to finish reading; it only grows, by doubling.
  if (list.particles.size() > particleCapacity_)
    particleCapacity_ = std::max({list.particles.size(), particleCapacity_ * 2, kMinParticleCapacity});
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_ * sizeof(DrawList::ParticleSprite)), nullptr,
               GL_STREAM_DRAW);
  GLsizeiptr size = static_cast<GLsizeiptr>(list.particles.size() * sizeof(DrawList::ParticleSprite));
  glBufferSubData(GL_ARRAY_BUFFER, 0, size, list.particles.data());
  bytes += size;
}

void GlRenderer::UploadShadows(const DrawList& list, int64_t& bytes) {
  if (list.shadows.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
  // Streamed as the particles are: a fresh store each frame, grown by doubling.
  if (list.shadows.size() > shadowCapacity_)
    shadowCapacity_ = std::max({list.shadows.size(), shadowCapacity_ * 2, kMinParticleCapacity});
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowCapacity_ * sizeof(DrawList::ShadowDisc)), nullptr,
               GL_STREAM_DRAW);
  GLsizeiptr size = static_cast<GLsizeiptr>(list.shadows.size() * sizeof(DrawList::ShadowDisc));
  glBufferSubData(GL_ARRAY_BUFFER, 0, size, list.shadows.data());
  bytes += size;
}

// Returns whether it drew anything, and thus whether the caller's idea of the current program is
// out of date. An empty range leaves all GL state alone.
bool GlRenderer::DrawShadows(const DrawList& list, const DrawList::Pass& pass, float time) {
  if (pass.shadowEnd <= pass.shadowBegin) return false;
  Program& p = *programs_["Shadow"];
  UsePass(p, list, pass, time);
  // Tested against the ground's depth without writing any, pulled towards the eye so the
  // disc wins against the plane it lies on; overlapping discs darken each other a little.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values move the disc's depth towards the eye, the first in proportion to its slope
  // and the second by a fixed step. It is switched off again below so that other geometry is not
  // shifted.
  glPolygonOffset(-2.0f, -4.0f);
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
  using Disc = DrawList::ShadowDisc;
  const char* base = reinterpret_cast<const char*>(static_cast<uintptr_t>(pass.shadowBegin) * sizeof(Disc));
  // The array is shared by all passes, so the pointers are set anew to start at this pass's first
  // disc.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Disc), base + offsetof(Disc, center));
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Disc), base + offsetof(Disc, alpha));
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(pass.shadowEnd - pass.shadowBegin));
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The depth mask also governs glClear, so it is put back for whatever follows.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return true;
}

void GlRenderer::DrawParticles(const DrawList& list, const DrawList::Pass& pass, float time) {
  if (pass.particleEnd <= pass.particleBegin) return;
  Program& p = *programs_["Particle"];
  UsePass(p, list, pass, time);
  // This program gets view and projection separately, in addition to the combined matrix UsePass
  // has set.
  Uniform(p.view, pass.view);
  Uniform(p.proj, pass.projection);
  // The height of the pass as actually drawn: Draw has already scaled the rectangle when rendering
  // at a lower resolution.
  Uniform(p.viewportHeight, static_cast<float>(pass.rect.height));
  // Over the scene's depth, without writing it: sprites never hide one another, so their
  // back-to-front order alone decides how they blend.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The quad at location 0 was recorded in this array by Init; what remains is to aim the three
  // instance attributes at this pass's first sprite.
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  using Sprite = DrawList::ParticleSprite;
  const char* base = reinterpret_cast<const char*>(static_cast<uintptr_t>(pass.particleBegin) * sizeof(Sprite));
  constexpr GLsizei kStride = sizeof(Sprite);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kStride, base + offsetof(Sprite, position));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, base + offsetof(Sprite, velocity));
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, base + offsetof(Sprite, color));
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(pass.particleEnd - pass.particleBegin));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Runs from Draw every 120 frames, after the passes, so no pointer into the maps is still in use
// when entries go.
void GlRenderer::Sweep() {
  // GPU copies of meshes, clouds and textures that are gone (or, for ones not owned by a
  // shared pointer, unused for a long while) are freed.
  auto stale = [this](const auto& g) { return g.owner.expired() && frame_ - g.lastFrame > 2; };
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (stale(*it->second)) {
      glDeleteVertexArrays(1, &it->second->vao);
      glDeleteBuffers(1, &it->second->vbo);
      glDeleteBuffers(1, &it->second->ibo);
      // erase returns the next entry, so the iterator advances in just one of the two branches.
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = clouds_.begin(); it != clouds_.end();) {
    if (stale(*it->second)) {
      glDeleteVertexArrays(1, &it->second->vao);
      glDeleteBuffers(1, &it->second->vbo);
      it = clouds_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (stale(*it->second)) {
      glDeleteTextures(1, &it->second->id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Reads the window's back buffer as RGBA, bottom row first, as GL delivers it. Draw leaves
// framebuffer 0 bound for this; call it before the buffers are swapped, since the back buffer's
// contents are undefined afterwards.
bool GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
  // The cast makes the whole product size_t. An image of 1920 by 1080 takes 8,294,400 bytes.
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  while (glGetError() != GL_NO_ERROR) {
  }  // errors left by earlier calls are not the read's
  // Rows are to follow each other without padding, which is what the buffer's size assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return glGetError() == GL_NO_ERROR;
}

}  // namespace platform
