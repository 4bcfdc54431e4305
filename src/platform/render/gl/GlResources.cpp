/*
 * Keeps GPU copies of meshes and textures in maps keyed by the CPU object's address, with a weak
 * pointer in each entry that tells whether the object still lives. get() replaces an entry whose
 * object has died, makes one that is lacking and returns the copy, while sweep() clears out dead
 * entries nobody asks for. The GL names belong to these classes, so their destructors, like get()
 * and sweep(), need the GL context current.
 */
#include "platform/render/gl/GlResources.h"

#include <algorithm>
#include <cstddef>

namespace platform::gl {

// ---- meshes

GlMeshes::~GlMeshes() {
    for (auto& [key, e] : meshes_) release(e);
}

// GL ignores the name 0 when deleting, so the empty slots of `coarser` can come through here as
// well. The reset to zeros makes a second release harmless.
void GlMeshes::release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
    m = {};
}

void GlMeshes::release(Entry& e) {
    release(e.gpu);
    for (GpuMesh& c : e.coarser) release(c);
}

GpuMesh GlMeshes::upload(const Mesh& mesh) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vertexBuffer);
    glGenBuffers(1, &g.indexBuffer);
    // The vertex array records the index buffer and the attribute pointers set while it is bound.
    // It is unbound at the end so that a later index buffer binding does not change this mesh.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    // Locations 0, 1 and 2 carry position, normal and colour; the vertex shaders that draw these
    // meshes have to agree.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    g.doubleSided = mesh.doubleSided;
    Box3 b = mesh.bounds();
    g.boundsCenter = b.center();
    // Half the diagonal of the box: sides of 2, 2 and 1 give a diagonal of 3 and a radius of 1.5.
    g.boundsRadius = b.size().length() * 0.5f;
    return g;
}

// The reference stays good while other meshes are added, since unordered_map does not move its
// elements; it ends when the entry is erased.
const GpuMesh& GlMeshes::get(const std::shared_ptr<const Mesh>& mesh, int level) {
    auto it = meshes_.find(mesh.get());
    // The same address may come back for a new mesh once the old one died.
    if (it != meshes_.end() && it->second.source.expired()) {
        release(it->second);
        meshes_.erase(it);
        it = meshes_.end();
    }
    if (it == meshes_.end()) it = meshes_.emplace(mesh.get(), Entry{mesh, upload(*mesh), {}, false}).first;
    Entry& e = it->second;
    if (level <= 0) return e.gpu;
    if (!e.simplified) simplify(e, *mesh);
    // Falls back towards the finer copies: level 3 tries slots 2, 1 and 0 and then the mesh
    // itself. Levels past the last count as the last.
    for (int l = std::min(level, kLevels - 1); l > 0; --l)
        if (e.coarser[l - 1].vao) return e.coarser[l - 1];
    return e.gpu;
}

// Cubes of a twentieth, a tenth and a fifth of the mesh's longest side: a
// soldier keeps his limbs and helmet at the first, his shape at the second
// and his outline, for the few pixels he then covers, at the third.
void GlMeshes::simplify(Entry& e, const Mesh& mesh) {
    // Set before the early return, so a small mesh is not looked at again on each call.
    e.simplified = true;
    if (mesh.triangleCount() < kSimplifyFrom) return;
    Vec3 size = mesh.bounds().size();
    float longest = std::max({size.x, size.y, size.z});
    const float cells[kLevels - 1] = {longest / 20.f, longest / 10.f, longest / 5.f};
    // The count of the last copy kept, of which the next may have at most three quarters. From
    // 1000 triangles a copy of 750 is kept and one of 751 is not; after one of 700 the limit is
    // 525.
    size_t previous = mesh.triangleCount();
    for (int l = 0; l < kLevels - 1; ++l) {
        Mesh coarse = mesh.simplified(cells[l]);
        // Only a copy that saves a good share of the triangles is worth a draw of its own.
        if (coarse.indices.empty() || coarse.triangleCount() * 4 > previous * 3) continue;
        previous = coarse.triangleCount();
        e.coarser[l] = upload(coarse);
        // Culling and sorting go by the mesh's own bounds.
        e.coarser[l].boundsCenter = e.gpu.boundsCenter;
        e.coarser[l].boundsRadius = e.gpu.boundsRadius;
    }
}

void GlMeshes::sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            release(it->second);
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
    // No mipmaps are made, and with GL's default minifying filter a texture without them is
    // incomplete.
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
    // A new entry holds revision 0, which the texture's own revision has to differ from for the
    // first upload to happen.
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
