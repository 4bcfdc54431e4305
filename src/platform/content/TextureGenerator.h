// Procedural textures: a recipe of layers painted in order over a
// transparent image. Recipes are authored in content/art/*.json.
//
// Positions are fractions of the image (x of its width, y of its height,
// origin top-left, as GUI space); lengths (radius, thickness, corner) are
// fractions of the image's shorter side. Edges are anti-aliased over
// `softness` pixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

struct TextureLayer {
    // fill, rect, circle, line, polygon, gradient, noise
    std::string shape = "fill";
    Color color = Color::white();
    Color toColor = Color::clear();   // gradient end; noise at its low values
    std::string blend = "over";       // over: paint on top; replace: set (a clear colour cuts a hole)
    Rect rect{0, 0, 1, 1};            // rect, gradient and noise area
    Vec2 center{0.5f, 0.5f};          // circle
    float radius = 0.25f;             // circle
    float thickness = 0;              // rect, circle: 0 fills, more draws an outline; line width
    float corner = 0;                 // rect corner radius
    Vec2 from{0, 0};                  // line
    Vec2 to{1, 1};                    // line
    std::vector<Vec2> points;         // polygon corners, in order
    std::string direction = "vertical";  // gradient: vertical (top to bottom), horizontal, radial (centre out)
    float scale = 8;                  // noise: cells across the image
    int octaves = 3;                  // noise detail
    int seed = 1;                     // noise pattern
    float softness = 1;               // edge blur in pixels

    void describe(Fields& f) {
        f.field("shape", shape).field("color", color).field("toColor", toColor).field("blend", blend)
            .field("rect", rect).field("center", center).field("radius", radius).field("thickness", thickness)
            .field("corner", corner).field("from", from).field("to", to).field("points", points)
            .field("direction", direction).field("scale", scale).field("octaves", octaves).field("seed", seed)
            .field("softness", softness);
    }
};

struct TextureRecipe {
    static constexpr int kMaxSize = 2048;
    static constexpr size_t kMaxLayers = 64;
    static constexpr size_t kMaxPoints = 64;
    // Painting work of one recipe, in pixel steps (see paintWork(); a step
    // is some ten nanoseconds): a 2048 x 2048 image of six plain layers or
    // two shapes, or a 1024 x 1024 one of a few noise layers - a fifth of a
    // second at most.
    static constexpr double kMaxPaintWork = 2048.0 * 2048.0 * 6.0;
    // All textures of the content together, however many scenes share
    // them: about a second of painting.
    static constexpr double kMaxTotalPaintWork = kMaxPaintWork * 5.0;

    int width = 64;
    int height = 64;
    std::vector<TextureLayer> layers;

    void describe(Fields& f) { f.field("width", width).field("height", height).field("layers", layers); }
    // Sizes, counts and names in range, and the work within its budget;
    // false with a reason naming the layer.
    bool check(std::string& error) const;
    // Pixel steps it takes to paint, as measured: a fill takes one step per
    // pixel, a shape three, a noise layer four and one and a half per octave,
    // a polygon three and three quarters per corner.
    double paintWork() const;
};

// Paints a checked recipe.
std::shared_ptr<Texture> paintTexture(const TextureRecipe& recipe);

}  // namespace platform
