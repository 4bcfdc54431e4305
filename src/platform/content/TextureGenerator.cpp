/*
 * Turns a checked list of layers into an 8-bit image. TextureRecipe::check validates the layers
 * one by one and then weighs the whole recipe against the work budget; paintTexture repeats none
 * of this, so check has to pass first. Painting keeps one float canvas, transparent at the start,
 * which paintLayer changes layer by layer, so their order shows in the result. Rect, circle, line
 * and polygon share one path: a signed distance in pixels, negative inside, becomes an edge weight
 * in coverage, and paintBox passes that weight to blendPixel. Rounding to bytes happens once, at
 * the end.
 */
#include "platform/content/TextureGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

enum class Shape { Fill, Rect, Circle, Line, Polygon, Gradient, Noise };

// An unknown name returns false and leaves out untouched, so a caller that ignores the result
// keeps the value it started with, as paintLayer does with Fill.
bool shapeOf(const std::string& name, Shape& out) {
    static const std::pair<const char*, Shape> kShapes[] = {
        {"fill", Shape::Fill},         {"rect", Shape::Rect},         {"circle", Shape::Circle},
        {"line", Shape::Line},         {"polygon", Shape::Polygon},   {"gradient", Shape::Gradient},
        {"noise", Shape::Noise}};
    for (const auto& [n, s] : kShapes) {
        if (name == n) {
            out = s;
            return true;
        }
    }
    return false;
}

// Geometry is in fractions of the image; anything far outside it is a typo.
constexpr float kMaxFraction = 16.f;
// With images of at most 2048 pixels a side, a single value of 16 comes to 32768 pixels, where a
// float still resolves small fractions of a pixel.
bool inRange(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxFraction; }
bool inRange(Vec2 v) { return inRange(v.x) && inRange(v.y); }

// Stops at the first failed test and leaves its reason in error. Only the corner count depends on
// the shape; the other tests run whatever the shape is, so a fill with 9 octaves is refused too.
bool checkLayer(const TextureLayer& l, std::string& error) {
    Shape shape;
    if (!shapeOf(l.shape, shape)) {
        error = "shape \"" + l.shape + "\": expected fill, rect, circle, line, polygon, gradient or noise";
        return false;
    }
    if (l.blend != "over" && l.blend != "replace") {
        error = "blend \"" + l.blend + "\": expected over or replace";
        return false;
    }
    if (l.direction != "vertical" && l.direction != "horizontal" && l.direction != "radial") {
        error = "direction \"" + l.direction + "\": expected vertical, horizontal or radial";
        return false;
    }
    bool geometry = inRange(l.center) && inRange(l.from) && inRange(l.to) && inRange(l.radius) &&
                    inRange(l.thickness) && inRange(l.corner) && inRange(Vec2{l.rect.x, l.rect.y}) &&
                    inRange(Vec2{l.rect.width, l.rect.height});
    for (const Vec2& p : l.points) geometry = geometry && inRange(p);
    if (!geometry) {
        error = "a position or length lies far outside the image (fractions of it are expected)";
        return false;
    }
    // NaN has already failed the range test above, so plain comparisons are enough here.
    if (l.radius < 0 || l.thickness < 0 || l.corner < 0) {
        error = "radius, thickness and corner cannot be negative";
        return false;
    }
    if (shape == Shape::Polygon && (l.points.size() < 3 || l.points.size() > TextureRecipe::kMaxPoints)) {
        error = "a polygon needs 3 to " + std::to_string(TextureRecipe::kMaxPoints) + " points";
        return false;
    }
    // The scale test is a negated range so that NaN, which fails both comparisons, is refused. A
    // zero scale would divide by zero in the noise cell size, and zero octaves would leave
    // valueNoise dividing by a zero total.
    if (!(l.scale > 0 && l.scale <= 1024) || l.octaves < 1 || l.octaves > 8) {
        error = "noise scale must lie in (0, 1024] and octaves in 1..8";
        return false;
    }
    if (!(l.softness >= 0 && l.softness <= 64)) {
        error = "softness must lie in 0..64 pixels";
        return false;
    }
    return true;
}

// ---- painting ----------------------------------------------------------

struct Canvas {
    int w, h;
    float unit;               // pixels per length unit (the shorter side)
    std::vector<float> rgba;  // straight alpha, rows from the top

    // Positions scale by each side separately, while lengths use unit. That keeps circles round:
    // on a 128 x 64 image a radius of 0.25 is 16 pixels in both directions.
    Vec2 toPixels(Vec2 f) const { return {f.x * float(w), f.y * float(h)}; }
};

// Maps a signed distance to a weight that falls linearly across the edge. With softness 1 it is 1
// at -0.5 pixels, 0.5 on the edge and 0 at +0.5. The lower limit on softness avoids a division by
// zero and gives a practically hard edge.
float coverage(float distance, float softness) {
    return mathf::clamp01(0.5f - distance / std::max(softness, 1e-3f));
}

// Signed distance to a rounded box: measured to a box shrunk by the corner radius, then reduced by
// that radius. With half sizes of 10 and no corner, a point 13 right and 14 down of the center has
// qx 3 and qy 4, so it lies 5 outside; the center itself gives -10.
float boxDistance(Vec2 p, Vec2 center, Vec2 half, float corner) {
    // A corner larger than half the shorter side would make the shrunken box negative in size, so
    // it is capped there and the ends become semicircles.
    corner = std::min({corner, half.x, half.y});
    float qx = std::fabs(p.x - center.x) - (half.x - corner);
    float qy = std::fabs(p.y - center.y) - (half.y - corner);
    float outside = Vec2{std::max(qx, 0.f), std::max(qy, 0.f)}.length();
    return outside + std::min(std::max(qx, qy), 0.f) - corner;
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.sqrLength();
    // The clamp keeps the nearest point between the two ends. A segment of zero length has no
    // direction to project on, so t stays 0 and the result is the distance to a.
    float t = len2 > 0 ? mathf::clamp01(Vec2::dot(p - a, ab) / len2) : 0.f;
    return Vec2::distance(p, a + ab * t);
}

// The size of the result is the distance to the nearest edge, and its sign comes from an even-odd
// test. A self-crossing outline can therefore leave holes where it overlaps itself. j trails i by
// one and starts at the last corner, which closes the outline.
float polygonDistance(Vec2 p, const std::vector<Vec2>& pts) {
    float d = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        d = std::min(d, segmentDistance(p, pts[j], pts[i]));
        // Counts edges that cross the horizontal ray running right from p. The first test admits
        // only edges with ends on different sides of p.y, which also keeps the division below it
        // from being by zero.
        if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
            p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// The arithmetic is unsigned because it is meant to wrap; the same overflow in signed integers
// would be undefined. The result depends only on the arguments, so a recipe repeats its noise
// exactly.
uint32_t hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float lattice(int32_t x, int32_t y, uint32_t seed) { return float(hash(x, y, seed) & 0xffffu) / 65535.f; }

// Smooth value noise in [0, 1], summed over octaves.
float valueNoise(float x, float y, int octaves, int seed) {
    float sum = 0, amplitude = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        float fx = std::floor(x), fy = std::floor(y);
        auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
        float tx = x - fx, ty = y - fy;
        // Smoothstep flattens the slope to zero at the cell borders, hiding the grid that a linear
        // blend would show. For example, 0.25 becomes 0.15625.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        // Each octave draws from its own seed, so the finer layers are not scaled copies of the
        // first.
        uint32_t s = static_cast<uint32_t>(seed) + static_cast<uint32_t>(o) * 1013u;
        float top = mathf::lerpUnclamped(lattice(ix, iy, s), lattice(ix + 1, iy, s), tx);
        float bottom = mathf::lerpUnclamped(lattice(ix, iy + 1, s), lattice(ix + 1, iy + 1, s), tx);
        sum += amplitude * mathf::lerpUnclamped(top, bottom, ty);
        total += amplitude;
        amplitude *= 0.5f;
        x *= 2;
        y *= 2;
    }
    // Dividing by the summed amplitudes brings the result back to 0..1: three octaves weigh 1, 0.5
    // and 0.25, a total of 1.75.
    return sum / total;
}

void blendPixel(float* dst, Color s, float cov, bool replace) {
    if (cov <= 0) return;
    // All four channels move toward the source, alpha included, so a clear colour lowers the alpha
    // already there. At half coverage an opaque pixel ends at alpha 0.5.
    if (replace) {
        dst[0] += (s.r - dst[0]) * cov;
        dst[1] += (s.g - dst[1]) * cov;
        dst[2] += (s.b - dst[2]) * cov;
        dst[3] += (s.a - dst[3]) * cov;
        return;
    }
    float a = s.a * cov;
    // Source-over for straight alpha: colours are weighted by their alphas and divided by the
    // resulting alpha. White at 0.5 over a transparent pixel stays white with alpha 0.5 instead of
    // turning grey.
    float outA = a + dst[3] * (1 - a);
    if (outA <= 0) return;
    dst[0] = (s.r * a + dst[0] * dst[3] * (1 - a)) / outA;
    dst[1] = (s.g * a + dst[1] * dst[3] * (1 - a)) / outA;
    dst[2] = (s.b * a + dst[2] * dst[3] * (1 - a)) / outA;
    dst[3] = outA;
}

struct Box {
    int x0, y0, x1, y1;  // pixels, end exclusive
};

// The pixels a shape can touch (clamped to the image before any rounding).
Box pixelBox(const Canvas& c, float minX, float minY, float maxX, float maxY, float margin) {
    auto clampTo = [](float v, int hi) { return static_cast<int>(mathf::clamp(v, 0.f, float(hi))); };
    return {clampTo(std::floor(minX - margin), c.w), clampTo(std::floor(minY - margin), c.h),
            clampTo(std::ceil(maxX + margin), c.w), clampTo(std::ceil(maxY + margin), c.h)};
}

// Calls paint with the center of each pixel in the box; paint fills in the colour and returns the
// coverage. The box must lie within the canvas, as the index is not tested here.
template <class PaintFn>
void paintBox(Canvas& c, Box b, bool replace, PaintFn&& paint) {
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0; x < b.x1; ++x) {
            Color s;
            float cov = paint(Vec2{float(x) + 0.5f, float(y) + 0.5f}, s);
            blendPixel(&c.rgba[(size_t(y) * size_t(c.w) + size_t(x)) * 4], s, cov, replace);
        }
    }
}

void paintLayer(Canvas& c, const TextureLayer& l) {
    Shape shape = Shape::Fill;
    shapeOf(l.shape, shape);
    const bool replace = l.blend == "replace";
    const float soft = l.softness;
    // Coverage reaches zero half the softness beyond the edge, so this margin keeps the box from
    // cutting off a soft border.
    const float margin = soft + 1;
    const Vec2 r0 = c.toPixels({l.rect.x, l.rect.y});
    const Vec2 r1 = c.toPixels({l.rect.x + l.rect.width, l.rect.y + l.rect.height});
    // The minimum and maximum allow rects with a negative width or height. Gradient and noise use
    // this box without a margin and with full coverage, so their edges are not softened and pixels
    // partly inside are painted whole.
    const Box rectBox = pixelBox(c, std::min(r0.x, r1.x), std::min(r0.y, r1.y), std::max(r0.x, r1.x),
                                 std::max(r0.y, r1.y), 0);
    switch (shape) {
        case Shape::Fill:
            paintBox(c, {0, 0, c.w, c.h}, replace, [&](Vec2, Color& s) { s = l.color; return 1.f; });
            break;
        case Shape::Rect: {
            Vec2 center = (r0 + r1) * 0.5f;
            Vec2 half{std::fabs(r1.x - r0.x) * 0.5f, std::fabs(r1.y - r0.y) * 0.5f};
            float corner = l.corner * c.unit, thick = l.thickness * c.unit;
            Box b = pixelBox(c, center.x - half.x, center.y - half.y, center.x + half.x, center.y + half.y, margin);
            paintBox(c, b, replace, [&](Vec2 p, Color& s) {
                s = l.color;
                float d = boxDistance(p, center, half, corner);
                // Turns the filled box into a band just inside its edge: with a thickness of 4,
                // distances of 0 and -4 both become 0, and -2 becomes -2.
                if (thick > 0) d = std::fabs(d + thick * 0.5f) - thick * 0.5f;
                return coverage(d, soft);
            });
            break;
        }
        case Shape::Circle: {
            Vec2 center = c.toPixels(l.center);
            float radius = l.radius * c.unit, thick = l.thickness * c.unit;
            float reach = radius + thick;
            Box b = pixelBox(c, center.x - reach, center.y - reach, center.x + reach, center.y + reach, margin);
            paintBox(c, b, replace, [&](Vec2 p, Color& s) {
                s = l.color;
                float d = Vec2::distance(p, center) - radius;
                // Unlike the rect outline, the ring is centered on the radius, half its thickness
                // to either side.
                if (thick > 0) d = std::fabs(d) - thick * 0.5f;
                return coverage(d, soft);
            });
            break;
        }
        case Shape::Line: {
            Vec2 a = c.toPixels(l.from), b2 = c.toPixels(l.to);
            // Lines are at least one pixel wide, so the default thickness of 0 still draws a
            // visible line.
            float half = std::max(l.thickness * c.unit, 1.f) * 0.5f;
            Box b = pixelBox(c, std::min(a.x, b2.x), std::min(a.y, b2.y), std::max(a.x, b2.x), std::max(a.y, b2.y),
                             half + margin);
            paintBox(c, b, replace, [&](Vec2 p, Color& s) {
                s = l.color;
                return coverage(segmentDistance(p, a, b2) - half, soft);
            });
            break;
        }
        case Shape::Polygon: {
            std::vector<Vec2> pts;
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            for (Vec2 f : l.points) {
                Vec2 p = c.toPixels(f);
                pts.push_back(p);
                minX = std::min(minX, p.x), minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
            }
            paintBox(c, pixelBox(c, minX, minY, maxX, maxY, margin), replace, [&](Vec2 p, Color& s) {
                s = l.color;
                return coverage(polygonDistance(p, pts), soft);
            });
            break;
        }
        case Shape::Gradient: {
            Vec2 lo{std::min(r0.x, r1.x), std::min(r0.y, r1.y)}, hi{std::max(r0.x, r1.x), std::max(r0.y, r1.y)};
            Vec2 center = (lo + hi) * 0.5f;
            // The radial gradient reaches toColor at half the shorter side: in a 64 x 32 pixel
            // area, that is 16 pixels from the center. The lower limit keeps an area of zero size
            // from dividing by zero.
            float reach = std::max(std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f, 1e-3f);
            paintBox(c, rectBox, replace, [&](Vec2 p, Color& s) {
                float t = l.direction == "horizontal" ? (p.x - lo.x) / std::max(hi.x - lo.x, 1e-3f)
                          : l.direction == "vertical" ? (p.y - lo.y) / std::max(hi.y - lo.y, 1e-3f)
                                                      : Vec2::distance(p, center) / reach;
                s = Color::lerp(l.color, l.toColor, t);
                return 1.f;
            });
            break;
        }
        case Shape::Noise: {
            // Cells are square and sized by the longer side: 256 x 128 pixels with scale 8 gives
            // cells of 32 pixels, 8 across and 4 down. They are counted from the image's corner,
            // not the rect's, so moving the rect uncovers another part of the same pattern.
            float cell = float(std::max(c.w, c.h)) / l.scale;
            paintBox(c, rectBox, replace, [&](Vec2 p, Color& s) {
                float n = valueNoise(p.x / cell, p.y / cell, l.octaves, l.seed);
                s = Color::lerp(l.toColor, l.color, n);
                return 1.f;
            });
            break;
        }
    }
}

}  // namespace

bool TextureRecipe::check(std::string& error) const {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        error = "width and height must lie in 1.." + std::to_string(kMaxSize);
        return false;
    }
    if (layers.size() > kMaxLayers) {
        error = "more than " + std::to_string(kMaxLayers) + " layers";
        return false;
    }
    for (size_t i = 0; i < layers.size(); ++i) {
        if (!checkLayer(layers[i], error)) {
            error = "layers[" + std::to_string(i) + "]: " + error;
            return false;
        }
    }
    // Comes last, once sizes and octaves are known to be in range. A recipe exactly on the budget
    // passes.
    if (paintWork() > kMaxPaintWork) {
        error = "painting it takes " + std::to_string(static_cast<long long>(paintWork() / 1e6)) +
                " million pixel steps, over the budget of " +
                std::to_string(static_cast<long long>(kMaxPaintWork / 1e6)) +
                " million per texture (fewer layers, fewer noise octaves or a smaller image)";
        return false;
    }
    return true;
}

// Charges each layer for the whole image, even if its shape covers a small part. A 1024 x 1024
// noise layer of three octaves takes 8.5 steps per pixel, about 8.9 million.
double TextureRecipe::paintWork() const {
    const double pixels = double(width) * double(height);
    double work = 0;
    for (const auto& l : layers) {
        double steps = 3;
        if (l.shape == "fill") steps = 1;
        if (l.shape == "noise") steps = 4.0 + 1.5 * std::max(l.octaves, 1);
        if (l.shape == "polygon") steps = 3.0 + 0.75 * double(l.points.size());
        work += pixels * steps;
    }
    return work;
}

std::shared_ptr<Texture> paintTexture(const TextureRecipe& recipe) {
    Canvas canvas{recipe.width, recipe.height, float(std::min(recipe.width, recipe.height)),
                  std::vector<float>(size_t(recipe.width) * size_t(recipe.height) * 4, 0.f)};
    for (const auto& layer : recipe.layers) paintLayer(canvas, layer);
    auto texture = std::make_shared<Texture>(recipe.width, recipe.height);
    // The loop runs over the texture's bytes and reads the canvas at the same index, so both must
    // keep four channels per pixel in the same order. Adding 0.5 rounds to the nearest byte: 0.5
    // becomes 128.
    std::vector<uint8_t>& px = texture->pixels();
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint8_t>(mathf::clamp01(canvas.rgba[i]) * 255.f + 0.5f);
    return texture;
}

}  // namespace platform
