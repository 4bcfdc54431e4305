// GroundCover: the grass and loose stones over a drawn terrain (see
// groundCover in TerrainMesh.h). A terrain's mesh renderer puts one on its
// object the first time it draws; it strews the cover only where frames are
// really drawn (a window), as thick as the player's "Quality" setting asks,
// and strews it again when that setting or the heightfield changes. The
// cover lives in a few child objects of the terrain, one per chunk, with no
// colliders: it never stops a shot or a foot. Nothing grows under the other
// things standing on the ground (roads, buildings, sandbags, walls), and it
// grows thickest round where the main camera stands when it is strewn (the
// player's post).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/RenderMath.h"

namespace platform {

class MeshRenderer;
class Renderer;
class Terrain;

class GroundCover : public Component {
public:
    void onFrame() override;
    void onDestroy() override;

    // The quality level the cover was last strewn for; -1 before that.
    int strewnLevel() const { return strewnLevel_; }
    // The child objects that draw the cover now.
    const std::vector<SceneObject*>& chunks() const { return chunks_; }

private:
    void strew(Renderer& renderer, const Terrain& terrain, int level);
    void sweep();
    // Boxes in the terrain's space that stand on the ground.
    std::vector<Box3> groundedBoxes(const Terrain& terrain) const;
    Color groundTint() const;

    std::vector<SceneObject*> chunks_;
    std::vector<std::string> lentMeshes_;
    int strewnLevel_ = -1;
    unsigned strewnVersion_ = 0;
};

}  // namespace platform
