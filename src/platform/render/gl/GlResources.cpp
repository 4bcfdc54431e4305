#include "platform/render/gl/GlResources.h"

#include <cstddef>

namespace platform::gl {

// ---- meshes

GlMeshes::~GlMeshes() {
    for (auto& [key, e] : meshes_) release(e.gpu);
}

void GlMeshes::release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
    m = {};
}

const GpuMesh& GlMeshes::get(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    // The same address may come back for a new mesh once the old one died.
    if (it != meshes_.end() && !it->second.source.expired()) return it->second.gpu;
    if (it != meshes_.end()) {
        release(it->second.gpu);
        meshes_.erase(it);
    }
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vertexBuffer);
    glGenBuffers(1, &g.indexBuffer);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh->indices.size());
    g.doubleSided = mesh->doubleSided;
    Box3 b = mesh->bounds();
    g.boundsCenter = b.center();
    g.boundsRadius = b.size().length() * 0.5f;
    auto [pos, inserted] = meshes_.emplace(mesh.get(), Entry{mesh, g});
    return pos->second.gpu;
}

void GlMeshes::sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            release(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- textures

GlTextures::GlTextures() {
    glGenTextures(1, &white_);
    Texture one(1, 1);
    one.setPixel(0, 0, Color::white());
    upload(white_, one);
}

GlTextures::~GlTextures() {
    for (auto& [key, e] : textures_) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
}

void GlTextures::upload(GLuint id, const Texture& t) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up from the top, so texture coordinate v = 0 is the image's top.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLuint GlTextures::get(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white_;
    auto it = textures_.find(texture.get());
    if (it != textures_.end() && it->second.source.expired()) {
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
        it = textures_.end();
    }
    if (it == textures_.end()) {
        Entry e;
        e.source = texture;
        glGenTextures(1, &e.id);
        it = textures_.emplace(texture.get(), e).first;
    }
    Entry& e = it->second;
    if (e.revision != texture->revision()) {
        upload(e.id, *texture);
        e.revision = texture->revision();
    }
    return e.id;
}

void GlTextures::sweep() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::gl
