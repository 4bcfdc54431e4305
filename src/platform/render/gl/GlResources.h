// GPU copies of meshes and textures, made on first use and kept while the
// CPU object lives. A texture whose pixels changed (its revision moved on)
// is uploaded again; copies of objects that are gone are released by
// sweep().
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace platform::gl {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    bool doubleSided = false;
    Vec3 boundsCenter{};  // local bounding sphere, for view culling
    float boundsRadius = 0;
};

// Meshes of many triangles also have coarser copies for drawing far away
// (Mesh::simplified), made the first time one is asked for.
class GlMeshes {
public:
    static constexpr int kLevels = 4;  // 0 the mesh itself, then coarser
    // Meshes with fewer triangles than this are drawn as they are at any distance.
    static constexpr size_t kSimplifyFrom = 150;

    GlMeshes() = default;
    ~GlMeshes();
    GlMeshes(const GlMeshes&) = delete;
    GlMeshes& operator=(const GlMeshes&) = delete;

    const GpuMesh& get(const std::shared_ptr<const Mesh>& mesh) { return get(mesh, 0); }
    // The copy at that level of detail (the mesh itself where it has none).
    const GpuMesh& get(const std::shared_ptr<const Mesh>& mesh, int level);
    void sweep();
    size_t size() const { return meshes_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> source;
        GpuMesh gpu;
        GpuMesh coarser[kLevels - 1];
        bool simplified = false;  // the coarser copies were made (or found not worth it)
    };
    static GpuMesh upload(const Mesh& mesh);
    static void simplify(Entry& e, const Mesh& mesh);
    static void release(Entry& e);
    static void release(GpuMesh& m);
    std::unordered_map<const Mesh*, Entry> meshes_;
};

class GlTextures {
public:
    GlTextures();
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // The GL texture for `texture` (the white texture for null).
    GLuint get(const std::shared_ptr<Texture>& texture);
    GLuint white() const { return white_; }
    void sweep();
    size_t size() const { return textures_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        GLuint id = 0;
        uint64_t revision = 0;
    };
    static void upload(GLuint id, const Texture& t);
    std::unordered_map<const Texture*, Entry> textures_;
    GLuint white_ = 0;
};

}  // namespace platform::gl
