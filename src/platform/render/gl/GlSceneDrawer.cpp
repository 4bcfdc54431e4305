/*
 * Draws each camera's view of a frame: the sun's depth map, the clear, opaque meshes, sky, blob
 * shadows, see-through meshes and particles, in that order. init() must succeed before draw(). For
 * each view gatherVisible() culls, picks detail copies and fills opaque_ and seeThrough_,
 * beginMeshes() notes the view, and drawOne() picks a program by quality, fog, lights and ground
 * patches. current_, mu_ and viewStamp_ track which program is bound and which already hold this
 * view's uniforms, so a pass that binds another program between mesh draws has to clear current_.
 */
#include "platform/render/gl/GlSceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/GlShaders.h"

namespace platform::gl {

namespace {
glm::vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

// The six planes of a view volume (normals inward), from its matrix.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        glm::vec4 row[4];
        // GLM stores columns first, so m[column][row] is read across the columns to get a row.
        for (int i = 0; i < 4; ++i) row[i] = {m[0][i], m[1][i], m[2][i], m[3][i]};
        // A point is in view when its clip x, y and z each lie between -w and w. For x that means
        // w + x >= 0 and w - x >= 0, which are the sum and the difference of the last row and row
        // 0.
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = row[3] + row[i];
            planes[2 * i + 1] = row[3] - row[i];
        }
    }
    // The planes are not normalised, so the radius is scaled by each normal's length instead. True
    // means the sphere lies wholly behind one plane; a sphere near a corner of the volume may be
    // out of view and still give false, which costs a draw but loses nothing.
    bool outside(const glm::vec3& center, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), center) + p.w < -radius * glm::length(glm::vec3(p))) return true;
        return false;
    }
};

// 0 stands for no fog and the modes follow from 1. The number picks programs out of vertexLit_ and
// particlePrograms_, which were built with it as FOG_MODE, so a new mode needs room in both
// arrays.
int fogModeIndex(const Environment& env) { return env.fog ? static_cast<int>(env.fogMode) + 1 : 0; }

constexpr int kShadowSize = 2048;
constexpr float kShadowReach = 150.f;  // metres of the view the sun shadow covers
// Units 1 and 3 stay apart from unit 0, which is made active again after each binding here.
constexpr GLint kShadowUnit = 1;
constexpr GLint kPatchUnit = 3;  // the sky's cube map is on unit 2
// Radii on screen, in pixels, below which meshes are drawn from their
// coarser copies (see GlMeshes).
constexpr float kCoarseBelowPixels = 40.f;
// The three limits must fall in this order, since detailLevel() tests the smallest first.
constexpr float kCoarserBelowPixels = 12.f;
constexpr float kCoarsestBelowPixels = 5.f;
constexpr float kBlobLift = 0.03f;  // metres above the ground, clear of its triangles

// A disc that fades from dark in the middle to nothing at its rim, one
// metre across, lying on y = 0.
std::shared_ptr<const Mesh> blobMesh() {
    auto m = std::make_shared<Mesh>();
    m->name = "shadow.blob";
    constexpr int kRim = 20;
    // Vertex 0 is the middle, 1 to 20 the inner ring and 21 to 40 the rim. Alpha goes from 0.55
    // through 0.44 to 0, so most of the fade lies between the two rings.
    m->vertices.push_back({{0, 0, 0}, {0, 1, 0}, Color{1, 1, 1, 0.55f}});
    for (int ring = 1; ring <= 2; ++ring) {
        float r = ring == 1 ? 0.3f : 0.5f;
        float alpha = ring == 1 ? 0.44f : 0.f;
        for (int i = 0; i < kRim; ++i) {
            float a = 2.f * kPi * static_cast<float>(i) / kRim;
            m->vertices.push_back({{std::cos(a) * r, 0, std::sin(a) * r}, {0, 1, 0}, Color{1, 1, 1, alpha}});
        }
    }
    // The index wraps, so the last segment closes on the first: ringAt(1, 20) is 1 again and
    // ringAt(2, 20) is 21.
    auto ringAt = [&](int ring, int i) { return static_cast<uint32_t>(1 + (ring - 1) * kRim + (i % kRim)); };
    // Anticlockwise seen from above (see Mesh.h on winding).
    for (int i = 0; i < kRim; ++i) {
        m->indices.insert(m->indices.end(), {0, ringAt(1, i + 1), ringAt(1, i)});
        m->indices.insert(m->indices.end(), {ringAt(1, i), ringAt(1, i + 1), ringAt(2, i + 1)});
        m->indices.insert(m->indices.end(), {ringAt(1, i), ringAt(2, i + 1), ringAt(2, i)});
    }
    m->doubleSided = true;
    return m;
}

// Where a blob goes under a mesh, and how big: metres across x and z and
// the drop from the mesh's origin to the ground. Zero size: no blob.
struct BlobShape {
    float width = 0, length = 0, drop = 0;
};
// Names are matched exactly, and a name not listed gets the zero size that drawBlobShadows()
// skips. The torso's drop of 0.9 is there because its origin is taken to be that far above the
// ground; the others have theirs on it.
BlobShape blobFor(const std::string& mesh) {
    if (mesh == "soldier.torso") return {0.9f, 0.7f, 0.9f};
    if (mesh == "soldier") return {0.9f, 0.7f, 0.f};
    if (mesh == "jeep") return {2.4f, 4.6f, 0.f};
    if (mesh == "tank" || mesh == "tank.hull") return {4.f, 7.f, 0.f};
    if (mesh == "truck.body") return {2.9f, 8.2f, 0.f};
    if (mesh == "tanker.body") return {2.9f, 9.f, 0.f};
    if (mesh == "van.body") return {2.3f, 5.2f, 0.f};
    return {};
}
}  // namespace

// Names still 0, after a failed init() or when no sun shadow was ever drawn, are ignored by GL.
// The programs free themselves, and the GPU copy of blob_ belongs to the GlMeshes given to draw().
GlSceneDrawer::~GlSceneDrawer() {
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowDepth_);
    glDeleteTextures(1, &patchTexture_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleBuffer_);
}

// The braces fill MeshUniforms in the order its fields are declared, so this list and the struct
// must change together. Each program has its own locations, which is why each variant keeps a set;
// a uniform a variant lacks gives -1, which GL ignores when it is set.
GlSceneDrawer::MeshUniforms GlSceneDrawer::locate(GlProgram& m) {
    return {m.location("uModel"),         m.location("uNormalMatrix"), m.location("uViewProjection"),
            m.location("uColor"),         m.location("uEmission"),     m.location("uUnlit"),
            m.location("uTwoSided"),      m.location("uCameraPosition"), m.location("uSunDirection"),
            m.location("uSunColor"),      m.location("uAmbient"),      m.location("uLightCount"),
            m.location("uLightPosition"), m.location("uLightColor"),   m.location("uFogMode"),
            m.location("uFogColor"),      m.location("uFogParams"),    m.location("uShadows"),
            m.location("uShadowMatrix"),  m.location("uShadowMap"),    m.location("uGroundDetail"),
            m.location("uPatches"),       m.location("uPatchScale")};
}

bool GlSceneDrawer::init(std::string& error) {
    const std::string pixelLitFragment = std::string(shaders::kNearLights) + shaders::kMeshFragment;
    if (!pixelLit_.program.build("mesh", shaders::kMeshVertex, pixelLitFragment, error)) return false;
    pixelLit_.uniforms = locate(pixelLit_.program);
    // Every vertex-lit program now, so that none stalls the first frame
    // that needs it and a shader fault shows here.
    for (size_t key = 0; key < vertexLit_.size(); ++key) {
        auto v = std::make_unique<MeshVariant>();
        // The key is fog mode times 4, plus 2 for ground patches, plus 1 for near lights, the same
        // sum as in variantFor(). Key 7 gives FOG_MODE 1, GROUND_PATCHES 1 and NEAR_LIGHTS 1. The
        // defines go before the fragment source, and build() still puts the version line ahead of
        // them, where GLSL needs it.
        std::string defines = "#define FOG_MODE " + std::to_string(key / 4) + "\n#define GROUND_PATCHES " +
                              std::to_string((key / 2) % 2) + "\n#define NEAR_LIGHTS " + std::to_string(key % 2) +
                              "\n";
        if (!v->program.build("vertex-lit mesh", shaders::kMeshVertexLit, defines + shaders::kFixedFog + shaders::kNearLights + shaders::kMeshFragmentLit, error))
            return false;
        v->uniforms = locate(v->program);
        vertexLit_[key] = std::move(v);
    }
    // One program for each fog index, so that drawParticles() can pick by fogModeIndex() alone.
    for (size_t fog = 0; fog < particlePrograms_.size(); ++fog) {
        particlePrograms_[fog] = std::make_unique<GlProgram>();
        std::string defines = "#define FOG_MODE " + std::to_string(fog) + "\n";
        if (!particlePrograms_[fog]->build("particle", shaders::kParticleVertex, defines + shaders::kFixedFog + shaders::kParticleFragment,
                                           error))
            return false;
    }
    if (!depthProgram_.build("depth", shaders::kDepthVertex, shaders::kDepthFragment, error)) return false;
    if (!sky_.init(error)) return false;
    makePatchTexture();
    blob_ = blobMesh();
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    // The buffer must be bound before the pointers are set, since each pointer records the buffer
    // bound at that moment. drawParticleBatch() later refills this same buffer, so the pointers
    // stay right.
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    // A particle vertex is nine floats: position at byte 0, corner at 12 and colour at 20.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), offset(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), offset(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void GlSceneDrawer::draw(const RenderFrame& frame, GlMeshes& meshes) {
    stats_ = {};
    // Whatever no camera covers is black, as is a frame without cameras. A
    // first camera that fills the screen with sky or colour covers it all.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    // glClear leaves the depth alone while depth writes are off.
    glDepthMask(GL_TRUE);
    bool covered = false;
    if (!frame.cameras.empty()) {
        const CameraView& first = frame.cameras.front();
        const Rect& r = first.viewport;
        covered = (first.clearFlags == CameraClearFlags::Skybox || first.clearFlags == CameraClearFlags::SolidColor) &&
                  r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= static_cast<float>(frame.screen.width) - 0.5f &&
                  r.y + r.height >= static_cast<float>(frame.screen.height) - 0.5f;
    }
    glClear(covered ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraView& view : frame.cameras) drawCamera(frame, view, meshes);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, frame.screen.width, frame.screen.height);
}

void GlSceneDrawer::drawCamera(const RenderFrame& frame, const CameraView& view, GlMeshes& meshes) {
    auto x = static_cast<GLint>(std::lround(view.viewport.x));
    auto y = static_cast<GLint>(std::lround(view.viewport.y));
    auto w = static_cast<GLsizei>(std::lround(view.viewport.width));
    auto h = static_cast<GLsizei>(std::lround(view.viewport.height));
    // A view that rounds to no pixels is dropped before the shadow pass, so it costs nothing.
    if (w <= 0 || h <= 0) return;
    // The depth map is drawn before the viewport and scissor are set, because drawSunDepth()
    // changes both. The cheap tests stand first, so a view without a sky, or a quality without sun
    // shadows, never reaches that pass.
    bool shadows = quality_.sunShadow() && view.clearFlags == CameraClearFlags::Skybox &&
                   drawSunDepth(frame, view, meshes);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    clearView(view);
    gatherVisible(frame, view, meshes);
    beginMeshes(frame, view, shadows);
    drawOpaque();
    if (view.clearFlags == CameraClearFlags::Skybox) {
        sky_.draw(view, frame.environment, quality_.level);
        current_ = nullptr;  // the sky used its own program
    }
    // Blobs come after the opaque meshes, whose depth they are tested against, and before the
    // see-through ones, which then blend over them.
    if (quality_.blobShadows()) drawBlobShadows(frame, view, meshes);
    drawSeeThrough();
    drawParticles(frame, view);
}

void GlSceneDrawer::clearView(const CameraView& view) {
    // Needed before either clear below, as the depth mask applies to glClear. The scissor set by
    // drawCamera() keeps the clear inside this view.
    glDepthMask(GL_TRUE);
    switch (view.clearFlags) {
        case CameraClearFlags::Skybox:  // the sky goes in after the opaque meshes
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(view.backgroundColor.r, view.backgroundColor.g, view.backgroundColor.b, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

void GlSceneDrawer::setupLighting(const RenderFrame& frame, const CameraView& view) {
    const Environment& env = frame.environment;
    glUniform3fv(mu_.sunDirection, 1, glm::value_ptr(toGlm(env.sunDirection.normalized())));
    glUniform3fv(mu_.sunColor, 1, glm::value_ptr(rgb(env.sunColor) * env.sunIntensity));
    glUniform3fv(mu_.ambient, 1, glm::value_ptr(rgb(env.ambientColor)));
    // The lights nearest the camera, as many as the shader takes.
    std::vector<const LightData*> lights;
    for (const LightData& l : frame.lights) lights.push_back(&l);
    // Distance to the edge of the light's range, negative when the camera is inside it. A light 10
    // m away with a range of 30 scores -20 and goes before a directional one at -1, while one 50 m
    // away with the same range scores 20 and goes after it. The highest scores are dropped when
    // there are too many.
    auto score = [&](const LightData* l) {
        return l->type == LightType::Directional ? -1.f : Vec3::distance(l->position, view.position) - l->range;
    };
    std::sort(lights.begin(), lights.end(), [&](auto* a, auto* b) { return score(a) < score(b); });
    if (lights.size() > shaders::kMaxLights) lights.resize(shaders::kMaxLights);
    glm::vec4 positions[shaders::kMaxLights];
    glm::vec3 colors[shaders::kMaxLights];
    for (size_t i = 0; i < lights.size(); ++i) {
        const LightData& l = *lights[i];
        // The fourth number tells the kinds apart: -1 marks a direction, anything else is the
        // range of a light at that position.
        positions[i] = l.type == LightType::Directional ? glm::vec4(toGlm(l.direction.normalized()), -1.f)
                                                        : glm::vec4(toGlm(l.position), l.range);
        colors[i] = rgb(l.color) * l.intensity;
    }
    auto count = static_cast<GLsizei>(lights.size());
    glUniform1i(mu_.lightCount, count);
    // Without lights the arrays were never filled, so they are not sent; the count of 0 is.
    if (count > 0) {
        glUniform4fv(mu_.lightPosition, count, glm::value_ptr(positions[0]));
        glUniform3fv(mu_.lightColor, count, glm::value_ptr(colors[0]));
    }
    glUniform1i(mu_.fogMode, fogModeIndex(env));
    glUniform3fv(mu_.fogColor, 1, glm::value_ptr(rgb(env.fogColor)));
    glUniform3f(mu_.fogParams, env.fogStartDistance, env.fogEndDistance, env.fogDensity);
}

void GlSceneDrawer::drawOne(const MeshDraw& d, const GpuMesh& gpu) {
    // The terrain is known by its mesh name alone, and other meshes get a ground detail of 0.
    bool terrain = d.mesh->name == "terrain";
    MeshVariant* variant = variantFor(terrain && quality_.groundDetail() > 0);
    if (!variant) return;
    // Must come before the uniforms below: it binds the program and points mu_ at its locations.
    useVariant(*variant);
    glUniformMatrix4fv(mu_.model, 1, GL_FALSE, glm::value_ptr(d.model));
    // The inverse transpose keeps normals square to the surface under uneven scaling. With a scale
    // of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the edge (1,
    // -1, 0), which is now (2, -1, 0).
    glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(d.model));
    glUniformMatrix3fv(mu_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(mu_.color, d.color.r, d.color.g, d.color.b, d.color.a);
    glUniform3f(mu_.emission, d.emission.r, d.emission.g, d.emission.b);
    glUniform1i(mu_.unlit, d.unlit ? 1 : 0);
    glUniform1i(mu_.twoSided, gpu.doubleSided ? 1 : 0);
    glUniform1i(mu_.groundDetail, terrain ? quality_.groundDetail() : 0);
    if (gpu.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // A mirrored object turns its triangles over.
        glFrontFace(glm::determinant(glm::mat3(d.model)) < 0 ? GL_CW : GL_CCW);
    }
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.meshesDrawn;
    ++stats_.drawCalls;
    stats_.trianglesDrawn += gpu.indexCount / 3;
}

// How coarse a copy of a mesh will do: by how many pixels its bounding
// sphere's radius covers on screen (so a scope's narrow view keeps every
// detail of a far soldier).
int GlSceneDrawer::detailLevel(const CameraView& view, float radius, float distance) {
    // The last element of the matrix is 0 for a perspective projection and 1 for an orthographic
    // one, where size does not depend on distance.
    bool perspective = view.projection[3][3] == 0.f;
    float pixels = radius * view.projection[1][1] * view.viewport.height * 0.5f;
    // Measured from the near side of the sphere. A radius of 1, a projection scale of 2 and a view
    // 1000 pixels high make 1000; at distance 101 that is divided by 100, and the 10 pixels left
    // give level 2. With the eye inside the sphere the divisor stays at 0.01, so the count is
    // large rather than negative.
    if (perspective) pixels /= std::max(distance - radius, 0.01f);
    if (pixels < kCoarsestBelowPixels) return 3;
    if (pixels < kCoarserBelowPixels) return 2;
    if (pixels < kCoarseBelowPixels) return 1;
    return 0;
}

void GlSceneDrawer::gatherVisible(const RenderFrame& frame, const CameraView& view, GlMeshes& meshes) {
    Frustum frustum(view.projection * view.view);
    glm::vec3 eye = toGlm(view.position);
    opaque_.clear();
    seeThrough_.clear();
    for (const MeshDraw& d : frame.meshes) {
        if (!view.drawsLayer(d.layer)) continue;
        // The full mesh is fetched even when a coarser copy will be drawn, as its bounds decide
        // the culling and the level.
        const GpuMesh& gpu = meshes.get(d.mesh);
        glm::vec3 center = glm::vec3(d.model * glm::vec4(toGlm(gpu.boundsCenter), 1.f));
        // The longest of the three scaled axes, so the sphere still encloses a mesh stretched in
        // one direction. A scale of (1, 3, 1) triples the radius.
        float scale = std::max({glm::length(glm::vec3(d.model[0])), glm::length(glm::vec3(d.model[1])),
                                glm::length(glm::vec3(d.model[2]))});
        if (frustum.outside(center, gpu.boundsRadius * scale)) {
            ++stats_.meshesCulled;
            continue;
        }
        float distance = glm::length(center - eye);
        int level = detailLevel(view, gpu.boundsRadius * scale, distance);
        // Only pointers are kept, into frame.meshes and into the map of GPU copies. Both must stay
        // in place until this view is drawn, so no sweep() may run in between.
        VisibleMesh v{&d, level > 0 ? &meshes.get(d.mesh, level) : &gpu, distance};
        (d.color.a < 0.999f ? seeThrough_ : opaque_).push_back(v);
    }
    // Near to far: what is hidden behind a near mesh is never shaded. The
    // sort is stable so that meshes at one place keep their order.
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const VisibleMesh& a, const VisibleMesh& b) { return a.distance < b.distance; });
    // Far to near, because each see-through mesh blends over what is already in the image.
    std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                     [](const VisibleMesh& a, const VisibleMesh& b) { return a.distance > b.distance; });
}

// Notes the view for the programs that will be used in it, without touching any of them. `frame`
// and `view` are kept by address and must outlive this view's mesh draws.
void GlSceneDrawer::beginMeshes(const RenderFrame& frame, const CameraView& view, bool shadows) {
    viewFrame_ = &frame;
    view_ = &view;
    viewShadows_ = shadows;
    viewLights_ = !frame.lights.empty();
    // A new stamp makes every variant's uniforms out of date at once; useVariant() refreshes those
    // that are really used.
    ++viewStamp_;
    // The depth pass and the last view's particles bind programs of their own, so the next mesh
    // has to bind again.
    current_ = nullptr;
}

// High quality uses one program for all cases, and lower levels use the program built for exactly
// this mix. beginMeshes() must have run, since the fog and the lights come from the view it noted.
GlSceneDrawer::MeshVariant* GlSceneDrawer::variantFor(bool groundPatches) {
    if (quality_.level >= RenderQuality::High) return &pixelLit_;
    size_t key = static_cast<size_t>(fogModeIndex(viewFrame_->environment)) * 4 + (groundPatches ? 2 : 0) +
                 (viewLights_ ? 1 : 0);
    return vertexLit_[key].get();
}

void GlSceneDrawer::useVariant(MeshVariant& variant) {
    if (current_ == &variant) return;
    current_ = &variant;
    variant.program.use();
    mu_ = variant.uniforms;
    // A program keeps its uniform values while another is in use. When a view goes from the
    // terrain's program to a second one and back, the return trip binds the program but sends none
    // of the view's values again.
    if (variant.viewStamp == viewStamp_) return;
    variant.viewStamp = viewStamp_;
    setViewUniforms();
}

// Sends what is the same for all meshes of a view. It writes to the bound program through mu_, so
// it relies on useVariant() having set both.
void GlSceneDrawer::setViewUniforms() {
    const CameraView& view = *view_;
    Mat4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(mu_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(mu_.cameraPosition, 1, glm::value_ptr(toGlm(view.position)));
    setupLighting(*viewFrame_, view);
    glUniform1i(mu_.shadows, viewShadows_ ? 1 : 0);
    // This may still be the matrix of an earlier view when the view has no sun shadow; uShadows is
    // then 0.
    glUniformMatrix4fv(mu_.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    glUniform1i(mu_.shadowMap, kShadowUnit);
    glUniform1i(mu_.patches, kPatchUnit);
    glUniform1f(mu_.patchScale, 1.f / shaders::kPatchTileMetres);
    glActiveTexture(GL_TEXTURE0 + kPatchUnit);
    glBindTexture(GL_TEXTURE_2D, patchTexture_);
    // Unit 0 is made active again because texture code elsewhere, such as GlTextures::upload(),
    // binds to whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
}

void GlSceneDrawer::drawOpaque() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    // No sorting by program here: the near-to-far order is kept, and useVariant() skips the bind
    // when neighbours share one.
    for (const VisibleMesh& v : opaque_) drawOne(*v.draw, *v.gpu);
}

void GlSceneDrawer::drawSeeThrough() {
    if (seeThrough_.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through meshes are hidden by opaque ones but do not write depth, so one never cuts a
    // hole in another. Writes go back on afterwards for the passes that need them.
    glDepthMask(GL_FALSE);
    glCullFace(GL_BACK);
    for (const VisibleMesh& v : seeThrough_) drawOne(*v.draw, *v.gpu);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Smooth value noise on a lattice that wraps round the tile, so the tile
// repeats without a seam.
void GlSceneDrawer::makePatchTexture() {
    constexpr int kSize = 256;
    auto lattice = [](int x, int z, int cells) {
        // The remainder of a negative number is negative in C++, so the count is added before the
        // second one. With 16 cells, -1 becomes 15 and 16 becomes 0, which joins the opposite
        // edges of the tile.
        x = ((x % cells) + cells) % cells;
        z = ((z % cells) + cells) % cells;
        // A hash of the wrapped position, so the texture is the same on each run. The arithmetic
        // is unsigned because overflow is then defined; the low 16 bits become a value from 0 to
        // 1.
        auto h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u +
                 static_cast<uint32_t>(cells) * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.f;
    };
    auto noise = [&](float u, float v, int cells) {
        float x = u * static_cast<float>(cells), z = v * static_cast<float>(cells);
        int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
        float fx = x - static_cast<float>(ix), fz = z - static_cast<float>(iz);
        // Eases the fraction so that the slope is zero at each lattice point and no creases show
        // along the cells: 0.25 becomes about 0.156, and 0.5 stays 0.5.
        fx = fx * fx * (3 - 2 * fx);
        fz = fz * fz * (3 - 2 * fz);
        float a = mathf::lerp(lattice(ix, iz, cells), lattice(ix + 1, iz, cells), fx);
        float b = mathf::lerp(lattice(ix, iz + 1, cells), lattice(ix + 1, iz + 1, cells), fx);
        return mathf::lerp(a, b, fz);
    };
    std::vector<uint8_t> texels(static_cast<size_t>(kSize) * kSize);
    for (int z = 0; z < kSize; ++z)
        for (int x = 0; x < kSize; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / kSize, v = (static_cast<float>(z) + 0.5f) / kSize;
            // Coarse patches 16 texels wide with finer ones of 4 texels over them. The weights add
            // up to 1, so the sum keeps to the range 0 to 1, and both cell counts are whole
            // numbers, so both layers repeat with the tile.
            float patch = noise(u, v, 16) * 0.6f + noise(u, v, 64) * 0.4f;
            texels[static_cast<size_t>(z) * kSize + static_cast<size_t>(x)] =
                static_cast<uint8_t>(std::lround(mathf::clamp01(patch) * 255.f));
        }
    glGenTextures(1, &patchTexture_);
    glBindTexture(GL_TEXTURE_2D, patchTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Has to follow the upload, as the smaller levels are made from the full one.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);  // one level a pixel: half the reads
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Makes the depth texture and its framebuffer when a view first needs them. A failure is
// remembered, so it is not tried again each frame and views simply go without sun shadows.
bool GlSceneDrawer::makeShadowTarget() {
    if (shadowFbo_) return true;
    if (shadowTargetFailed_) return false;
    glGenTextures(1, &shadowDepth_);
    glBindTexture(GL_TEXTURE_2D, shadowDepth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup gives the result of comparing with the stored depth instead of the depth itself.
    // OpenGL ES also needs this mode before it allows linear filtering of a depth texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    // The frame's own target is bound at this point, and drawing has to go on into it afterwards.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
    // There is no colour attachment, so colour writes and reads are turned off for this
    // framebuffer.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        glDeleteFramebuffers(1, &shadowFbo_);
        glDeleteTextures(1, &shadowDepth_);
        shadowFbo_ = shadowDepth_ = 0;
        shadowTargetFailed_ = true;
    }
    return complete;
}

// Draws the scene's depth as the sun sees it and leaves the matrix for looking it up in
// shadowMatrix_ and the texture on its unit. False means there is no target, and the view is then
// drawn without sun shadows.
bool GlSceneDrawer::drawSunDepth(const RenderFrame& frame, const CameraView& view, GlMeshes& meshes) {
    if (!makeShadowTarget()) return false;
    // A sphere round the near part of the view (as far as the shadow
    // reaches), seen from the sun with an orthographic box around it.
    glm::mat4 inverse = glm::inverse(glm::mat4(view.projection * view.view));
    // Takes a corner of the clip cube back to world space; the division by w undoes the
    // perspective.
    auto corner = [&](float x, float y, float z) {
        glm::vec4 p = inverse * glm::vec4(x, y, z, 1.f);
        return glm::vec3(p) / p.w;
    };
    glm::vec3 eye = toGlm(view.position);
    glm::vec3 centre(0.f);
    glm::vec3 farCorners[4];
    int k = 0;
    for (float cx : {-1.f, 1.f})
        for (float cy : {-1.f, 1.f}) {
            glm::vec3 c = corner(cx, cy, 1.f);
            glm::vec3 ray = c - eye;
            float length = glm::length(ray);
            // Pulls each far corner in along its ray to at most the shadow's reach. A corner 600 m
            // away is scaled by 150 / 600 to a quarter of the way, while one 80 m away stays put.
            // The lower limit on the divisor avoids dividing by zero.
            farCorners[k++] = eye + ray * (std::min(length, kShadowReach) / std::max(length, 1e-3f));
        }
    // Four corners at an eighth each and the eye at a half: the point midway between the eye and
    // the middle of the far corners.
    for (const auto& c : farCorners) centre += c * 0.125f;
    centre += eye * 0.5f;
    float radius = 1.f;
    // The radius grows until it takes in all four corners and the eye, so the covered part of the
    // view lies inside the sphere.
    for (const auto& c : farCorners) radius = std::max(radius, glm::length(c - centre));
    radius = std::max(radius, glm::length(eye - centre));
    // Snapped to whole texels so the shadow edges stay still as the view moves.
    float texel = 2.f * radius / kShadowSize;
    glm::vec3 sun = glm::normalize(toGlm(frame.environment.sunDirection.normalized()));
    // lookAt() needs an up vector that is not parallel to the view direction, so a sun almost
    // straight overhead uses z instead of y.
    glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 look = glm::lookAt(glm::vec3(0.f), sun, up);
    glm::vec3 local = glm::vec3(look * glm::vec4(centre, 1.f));
    // With a radius of 102.4 a texel is 204.8 / 2048 = 0.1 m, and a centre at 7.38 moves to 7.3.
    // Depth is not snapped, as it does not shift the texel grid.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    glm::mat4 lightView = glm::translate(glm::mat4(1.f), -local) * look;
    float depthReach = radius + 200.f;  // casters behind the sphere (hills, towers) still count
    // The near plane is negative, so the box starts behind the centre. A radius of 100 gives 300 m
    // back against the sun direction and 100 m forward along it.
    glm::mat4 lightProjection = glm::ortho(-radius, radius, -radius, radius, -depthReach, radius);
    glm::mat4 lightViewProjection = lightProjection * lightView;
    // Clip coordinates run from -1 to 1 and texture lookups from 0 to 1, so they are halved and
    // then moved by a half. Drawing the map uses the matrix without this step.
    glm::mat4 toUnit = glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.f), glm::vec3(0.5f));
    shadowMatrix_ = toUnit * lightViewProjection;

    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    // The previous camera's scissor may still be on, and it would limit both the clear and the
    // drawing to its rectangle.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the sun, more on steep slopes, so that lit
    // surfaces do not shadow themselves. It is switched off again below, since it would shift the
    // meshes of the view too.
    glPolygonOffset(2.f, 4.f);
    depthProgram_.use();
    depthProgram_.set("uViewProjection", lightViewProjection);
    GLint model = depthProgram_.location("uModel");
    Frustum box(lightViewProjection);
    for (const MeshDraw& d : frame.meshes) {
        // Unlit and see-through meshes cast no shadow. The alpha limit is the one gatherVisible()
        // uses, so exactly the meshes it counts as see-through are left out.
        if (!view.drawsLayer(d.layer) || d.unlit || d.color.a < 0.999f) continue;
        const GpuMesh& gpu = meshes.get(d.mesh);
        glm::vec3 c = glm::vec3(d.model * glm::vec4(toGlm(gpu.boundsCenter), 1.f));
        float scale = std::max({glm::length(glm::vec3(d.model[0])), glm::length(glm::vec3(d.model[1])),
                                glm::length(glm::vec3(d.model[2]))});
        // Tested against the sun's box and not the camera's view, because a mesh out of sight can
        // still throw its shadow into it.
        if (box.outside(c, gpu.boundsRadius * scale)) continue;
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(d.model));
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // The map stays bound on its own unit for the mesh programs, whose uShadowMap names that unit.
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowDepth_);
    glActiveTexture(GL_TEXTURE0);
    return true;
}

// Lays a dark disc under each mesh blobFor() knows. It goes through all meshes of the camera's
// layers and not the visible lists, and leaves what is out of view to GL's clipping.
void GlSceneDrawer::drawBlobShadows(const RenderFrame& frame, const CameraView& view, GlMeshes& meshes) {
    const GpuMesh& disc = meshes.get(blob_);
    bool any = false;
    for (const MeshDraw& d : frame.meshes) {
        if (!view.drawsLayer(d.layer)) continue;
        BlobShape shape = blobFor(d.mesh->name);
        if (shape.width <= 0) continue;
        // The blending state is set at the first blob, so a view without any changes no state.
        if (!any) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Negative, the opposite of the shadow map's offset: it pulls the disc towards the
            // camera so that it wins the depth test against the ground it lies on.
            glPolygonOffset(-2.f, -4.f);
            any = true;
        }
        // Flat on the ground under the origin, turned with the mesh's heading.
        glm::vec3 origin(d.model[3]);
        glm::vec3 forward(d.model[2]);
        float scaleY = glm::length(glm::vec3(d.model[1]));
        // The heading is taken from x and z alone, so a tilted mesh still gets a level disc. A
        // forward axis along +x gives a quarter turn, which carries the disc's length from z to x.
        float heading = std::atan2(forward.x, forward.z);
        // The torso at scale 1 has its disc 0.9 - 0.03 = 0.87 m below its origin. The drop grows
        // with the mesh's scale, while the lift stays the same.
        glm::mat4 m = glm::translate(glm::mat4(1.f), origin - glm::vec3(0, shape.drop * scaleY - kBlobLift, 0));
        m = glm::rotate(m, heading, glm::vec3(0, 1, 0));
        m = glm::scale(m, glm::vec3(shape.width, 1.f, shape.length) * scaleY);
        MeshDraw blob;
        blob.mesh = blob_;
        blob.model = m;
        blob.color = Color{0.f, 0.f, 0.f, 0.999f};
        blob.unlit = true;
        drawOne(blob, disc);
        // drawOne() counted the disc as a mesh; this takes it back, while its draw call and
        // triangles stay in the statistics.
        --stats_.meshesDrawn;
    }
    if (!any) return;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlSceneDrawer::drawParticles(const RenderFrame& frame, const CameraView& view) {
    std::vector<const BillboardParticle*> blended, glowing;
    for (const BillboardParticle& p : frame.particles) {
        if (!view.drawsLayer(p.layer)) continue;
        (p.additive ? glowing : blended).push_back(&p);
    }
    if (blended.empty() && glowing.empty()) return;
    auto depthOf = [&](const BillboardParticle* p) { return transformPoint(view.view, p->position).z; };
    std::sort(blended.begin(), blended.end(), [&](auto* a, auto* b) { return depthOf(a) > depthOf(b); });

    const Environment& env = frame.environment;
    // Indexed by the same fog number the programs were built with in init(). drawParticleBatch()
    // relies on this program being set and in use.
    particleProgram_ = particlePrograms_[static_cast<size_t>(fogModeIndex(env))].get();
    particleProgram_->use();
    particleProgram_->set("uViewProjection", view.projection * view.view);
    particleProgram_->set("uCameraPosition", toGlm(view.position));
    particleProgram_->set("uFogColor", rgb(env.fogColor));
    particleProgram_->set("uFogParams", glm::vec3(env.fogStartDistance, env.fogEndDistance, env.fogDensity));
    glEnable(GL_DEPTH_TEST);
    // Particles are tested against the scene's depth but do not write their own, so the square
    // edge of one does not hide another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawParticleBatch(blended, view, false);
    // Adding colours gives the same sum in any order, so this batch needs no sorting.
    glBlendFunc(GL_ONE, GL_ONE);
    drawParticleBatch(glowing, view, true);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlSceneDrawer::drawParticleBatch(const std::vector<const BillboardParticle*>& batch, const CameraView& view,
                                      bool additive) {
    if (batch.empty()) return;
    // The rows of the view's rotation are the camera's right and up in world space. Quads built
    // along them face the image plane.
    glm::vec3 right{view.view[0][0], view.view[1][0], view.view[2][0]};
    glm::vec3 up{view.view[0][1], view.view[1][1], view.view[2][1]};
    particleVertices_.clear();
    static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const BillboardParticle* p : batch) {
        glm::vec3 c = toGlm(p->position);
        // The corners lie at -1 and 1, so half the size makes the quad `size` wide: a particle of
        // size 2 reaches 1 m to each side of its centre.
        float half = p->size * 0.5f;
        for (const auto& k : kCorners) {
            glm::vec3 at = c + (right * k[0] + up * k[1]) * half;
            // The unscaled corner goes along with the position, so the shader knows where in the
            // quad a pixel lies. Each particle takes six vertices, two triangles without an index
            // buffer, so 100 particles make 600.
            particleVertices_.push_back({at.x, at.y, at.z, k[0], k[1], p->color.r, p->color.g, p->color.b, p->color.a});
        }
    }
    particleProgram_->set("uAdditive", additive ? 1 : 0);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(ParticleVertex)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size()));
    stats_.particlesDrawn += static_cast<int>(batch.size());
}

}  // namespace platform::gl
