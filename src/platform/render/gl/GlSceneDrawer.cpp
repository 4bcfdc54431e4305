#include "platform/render/gl/GlSceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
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
        for (int i = 0; i < 4; ++i) row[i] = {m[0][i], m[1][i], m[2][i], m[3][i]};
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = row[3] + row[i];
            planes[2 * i + 1] = row[3] - row[i];
        }
    }
    bool outside(const glm::vec3& center, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), center) + p.w < -radius * glm::length(glm::vec3(p))) return true;
        return false;
    }
};

int fogModeIndex(const Environment& env) { return env.fog ? static_cast<int>(env.fogMode) + 1 : 0; }
}  // namespace

GlSceneDrawer::~GlSceneDrawer() {
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleBuffer_);
}

bool GlSceneDrawer::init(std::string& error) {
    if (!meshProgram_.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    if (!skyProgram_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!particleProgram_.build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error)) return false;
    GlProgram& m = meshProgram_;
    mu_ = {m.location("uModel"),         m.location("uNormalMatrix"), m.location("uViewProjection"),
           m.location("uColor"),         m.location("uEmission"),     m.location("uUnlit"),
           m.location("uCameraPosition"), m.location("uSunDirection"), m.location("uSunColor"),
           m.location("uAmbient"),       m.location("uLightCount"),   m.location("uLightPosition"),
           m.location("uLightColor"),    m.location("uFogMode"),      m.location("uFogColor"),
           m.location("uFogParams")};
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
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
    // Whatever no camera covers is black, as is a frame without cameras.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraView& view : frame.cameras) drawCamera(frame, view, meshes);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, frame.screen.width, frame.screen.height);
}

void GlSceneDrawer::drawCamera(const RenderFrame& frame, const CameraView& view, GlMeshes& meshes) {
    auto x = static_cast<GLint>(std::lround(view.viewport.x));
    auto y = static_cast<GLint>(std::lround(view.viewport.y));
    auto w = static_cast<GLsizei>(std::lround(view.viewport.width));
    auto h = static_cast<GLsizei>(std::lround(view.viewport.height));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    clearView(view, frame.environment);
    drawMeshes(frame, view, meshes);
    drawParticles(frame, view);
}

void GlSceneDrawer::clearView(const CameraView& view, const Environment& env) {
    glDepthMask(GL_TRUE);
    switch (view.clearFlags) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);
            drawSky(view, env);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(view.backgroundColor.r, view.backgroundColor.g, view.backgroundColor.b, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

void GlSceneDrawer::drawSky(const CameraView& view, const Environment& env) {
    // Camera axes in the world from the view matrix rows, scaled so that
    // the screen edges (ndc +-1) land on the view's edges.
    glm::vec3 right{view.view[0][0], view.view[1][0], view.view[2][0]};
    glm::vec3 up{view.view[0][1], view.view[1][1], view.view[2][1]};
    glm::vec3 forward{view.view[0][2], view.view[1][2], view.view[2][2]};
    float tanY = 1.f / view.projection[1][1];
    float tanX = 1.f / view.projection[0][0];
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    skyProgram_.use();
    skyProgram_.set("uForward", forward);
    skyProgram_.set("uRight", right * tanX);
    skyProgram_.set("uUp", up * tanY);
    skyProgram_.set("uTop", rgb(env.skyTopColor));
    skyProgram_.set("uHorizon", rgb(env.skyHorizonColor));
    skyProgram_.set("uGround", rgb(env.groundColor));
    skyProgram_.set("uSunDirection", toGlm(env.sunDirection.normalized()));
    skyProgram_.set("uSunColor", rgb(env.sunColor) * env.sunIntensity);
    skyProgram_.set("uFogColor", glm::vec4(rgb(env.fogColor), env.fog ? 1.f : 0.f));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void GlSceneDrawer::setupLighting(const RenderFrame& frame, const CameraView& view) {
    const Environment& env = frame.environment;
    glUniform3fv(mu_.sunDirection, 1, glm::value_ptr(toGlm(env.sunDirection.normalized())));
    glUniform3fv(mu_.sunColor, 1, glm::value_ptr(rgb(env.sunColor) * env.sunIntensity));
    glUniform3fv(mu_.ambient, 1, glm::value_ptr(rgb(env.ambientColor)));
    // The lights nearest the camera, as many as the shader takes.
    std::vector<const LightData*> lights;
    for (const LightData& l : frame.lights) lights.push_back(&l);
    auto score = [&](const LightData* l) {
        return l->type == LightType::Directional ? -1.f : Vec3::distance(l->position, view.position) - l->range;
    };
    std::sort(lights.begin(), lights.end(), [&](auto* a, auto* b) { return score(a) < score(b); });
    if (lights.size() > shaders::kMaxLights) lights.resize(shaders::kMaxLights);
    glm::vec4 positions[shaders::kMaxLights];
    glm::vec3 colors[shaders::kMaxLights];
    for (size_t i = 0; i < lights.size(); ++i) {
        const LightData& l = *lights[i];
        positions[i] = l.type == LightType::Directional ? glm::vec4(toGlm(l.direction.normalized()), -1.f)
                                                        : glm::vec4(toGlm(l.position), l.range);
        colors[i] = rgb(l.color) * l.intensity;
    }
    auto count = static_cast<GLsizei>(lights.size());
    glUniform1i(mu_.lightCount, count);
    if (count > 0) {
        glUniform4fv(mu_.lightPosition, count, glm::value_ptr(positions[0]));
        glUniform3fv(mu_.lightColor, count, glm::value_ptr(colors[0]));
    }
    glUniform1i(mu_.fogMode, fogModeIndex(env));
    glUniform3fv(mu_.fogColor, 1, glm::value_ptr(rgb(env.fogColor)));
    glUniform3f(mu_.fogParams, env.fogStartDistance, env.fogEndDistance, env.fogDensity);
}

void GlSceneDrawer::drawOne(const MeshDraw& d, const GpuMesh& gpu) {
    glUniformMatrix4fv(mu_.model, 1, GL_FALSE, glm::value_ptr(d.model));
    glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(d.model));
    glUniformMatrix3fv(mu_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(mu_.color, d.color.r, d.color.g, d.color.b, d.color.a);
    glUniform3f(mu_.emission, d.emission.r, d.emission.g, d.emission.b);
    glUniform1i(mu_.unlit, d.unlit ? 1 : 0);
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
}

void GlSceneDrawer::drawMeshes(const RenderFrame& frame, const CameraView& view, GlMeshes& meshes) {
    Mat4 viewProjection = view.projection * view.view;
    Frustum frustum(viewProjection);
    meshProgram_.use();
    glUniformMatrix4fv(mu_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(mu_.cameraPosition, 1, glm::value_ptr(toGlm(view.position)));
    setupLighting(frame, view);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    seeThrough_.clear();
    for (const MeshDraw& d : frame.meshes) {
        if (!view.drawsLayer(d.layer)) continue;
        const GpuMesh& gpu = meshes.get(d.mesh);
        glm::vec3 center = glm::vec3(d.model * glm::vec4(toGlm(gpu.boundsCenter), 1.f));
        float scale = std::max({glm::length(glm::vec3(d.model[0])), glm::length(glm::vec3(d.model[1])),
                                glm::length(glm::vec3(d.model[2]))});
        if (frustum.outside(center, gpu.boundsRadius * scale)) {
            ++stats_.meshesCulled;
            continue;
        }
        if (d.color.a < 0.999f) {
            seeThrough_.push_back(&d);
            continue;
        }
        drawOne(d, gpu);
    }
    if (seeThrough_.empty()) return;
    auto distance = [&](const MeshDraw* d) {
        return glm::length(glm::vec3(d->model[3]) - toGlm(view.position));
    };
    std::sort(seeThrough_.begin(), seeThrough_.end(), [&](auto* a, auto* b) { return distance(a) > distance(b); });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const MeshDraw* d : seeThrough_) drawOne(*d, meshes.get(d->mesh));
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
    particleProgram_.use();
    particleProgram_.set("uViewProjection", view.projection * view.view);
    particleProgram_.set("uCameraPosition", toGlm(view.position));
    particleProgram_.set("uFogMode", fogModeIndex(env));
    particleProgram_.set("uFogColor", rgb(env.fogColor));
    particleProgram_.set("uFogParams", glm::vec3(env.fogStartDistance, env.fogEndDistance, env.fogDensity));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawParticleBatch(blended, view, false);
    glBlendFunc(GL_ONE, GL_ONE);
    drawParticleBatch(glowing, view, true);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlSceneDrawer::drawParticleBatch(const std::vector<const BillboardParticle*>& batch, const CameraView& view,
                                      bool additive) {
    if (batch.empty()) return;
    glm::vec3 right{view.view[0][0], view.view[1][0], view.view[2][0]};
    glm::vec3 up{view.view[0][1], view.view[1][1], view.view[2][1]};
    particleVertices_.clear();
    static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const BillboardParticle* p : batch) {
        glm::vec3 c = toGlm(p->position);
        float half = p->size * 0.5f;
        for (const auto& k : kCorners) {
            glm::vec3 at = c + (right * k[0] + up * k[1]) * half;
            particleVertices_.push_back({at.x, at.y, at.z, k[0], k[1], p->color.r, p->color.g, p->color.b, p->color.a});
        }
    }
    particleProgram_.set("uAdditive", additive ? 1 : 0);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(ParticleVertex)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size()));
    stats_.particlesDrawn += static_cast<int>(batch.size());
}

}  // namespace platform::gl
