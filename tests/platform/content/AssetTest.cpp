// Assets by name: procedural textures and sounds, other kinds made from
// their declared fields, made once and shared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ContentTestSupport.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/SoundGenerator.h"
#include "platform/content/TextureGenerator.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// Checks how named assets are made from JSON definitions, and that painted pixels and synthesised
// samples come out as their recipes ask. This helper keeps path and text pairs in memory, so the
// library tests need no folder on disk. A lookup gives either a shared asset or null with the
// reason in the caller's error string. Some generator tests skip the library and fill recipe
// structs directly, calling check and then the generator. The AssetKinds tests register a new
// asset type and follow it from its declared fields through nested assets to a component in a
// loaded scene.
std::shared_ptr<AssetLibrary> libraryWith(const std::map<std::string, std::string>& files,
                                          AssetKinds kinds = AssetKinds::standard()) {
    auto memory = std::make_shared<MemoryFiles>();
    for (const auto& [p, t] : files) memory->put(p, t);
    return std::make_shared<AssetLibrary>(memory, std::move(kinds));
}

TEST(TextureGenerator, ScopeOverlayIsBlackWithAClearCircleAndAReticle) {
    // The layer order matters. The circle uses "replace" because blending a fully clear colour
    // over the black fill would leave it black, and the line comes last so that the circle does
    // not wipe it out.
    auto lib = libraryWith({{"art/scope.json", R"({"Scope": {"width": 128, "height": 128, "layers": [
        {"shape": "fill", "color": [0, 0, 0, 1]},
        {"shape": "circle", "radius": 0.45, "color": [0, 0, 0, 0], "blend": "replace"},
        {"shape": "line", "from": [0.5, 0.1], "to": [0.5, 0.9], "thickness": 0.03, "color": [0, 0, 0, 1]}
    ]}})"}});
    std::string error;
    auto scope = lib->get<Texture>("Scope", error);
    ASSERT_TRUE(scope) << error;
    EXPECT_EQ(scope->name, "Scope");
    EXPECT_EQ(scope->pixel(2, 2), Color::black());                 // outside the lens
    EXPECT_NEAR(scope->pixel(30, 64).a, 0.f, 1e-6f);               // inside the lens, off the reticle
    EXPECT_NEAR(scope->pixel(64, 30).a, 1.f, 1e-2f);               // on the vertical reticle line
    // This pixel is about 60 px above the centre, past the radius of 0.45 x 128 = 57.6 px, and the
    // reticle line only begins at y = 12.8, so the black comes from the fill.
    EXPECT_NEAR(scope->pixel(64, 4).a, 1.f, 1e-6f);                // black again beyond the lens
    // Anti-aliased rim: a pixel on the circle's edge is partly covered.
    float rim = scope->pixel(64 + 57, 64).a;
    // The radius of 57.6 px ends inside this pixel, which spans 57 to 58 px from the centre. The
    // two bounds together fail a hard edge, whichever way it is rounded.
    EXPECT_GT(rim, 0.05f);
    EXPECT_LT(rim, 0.95f);
}

TEST(TextureGenerator, ShapesGradientsAndNoiseLandWhereTheRecipeSays) {
    TextureRecipe r;
    r.width = 64;
    r.height = 32;
    TextureLayer gradient;
    gradient.shape = "gradient";
    gradient.color = Color::white();
    gradient.toColor = Color::black();
    TextureLayer box;
    box.shape = "rect";
    // Fractions of the image: on 64 x 32 pixels the box covers x 32 to 48 and y 16 to 24, so (36,
    // 20) below is inside and (20, 20) is outside.
    box.rect = {0.5f, 0.5f, 0.25f, 0.25f};
    box.color = Color::red();
    // Without a soft edge the box colour can be compared exactly.
    box.softness = 0;
    TextureLayer noise;
    noise.shape = "noise";
    noise.rect = {0, 0, 0.25f, 1};
    noise.color = {0, 0, 1, 1};
    r.layers = {gradient, box, noise};
    std::string error;
    ASSERT_TRUE(r.check(error)) << error;
    auto t = paintTexture(r);
    EXPECT_GT(t->pixel(40, 1).r, 0.9f);   // vertical gradient: white at the top
    EXPECT_LT(t->pixel(40, 30).r, 0.1f);  // black at the bottom
    EXPECT_EQ(t->pixel(36, 20), Color::red());
    EXPECT_NE(t->pixel(20, 20), Color::red());
    // Noise varies but stays a blend of its two colours.
    std::vector<float> blues;
    // The noise is 0.25 x 64 = 16 columns wide, so x 0 to 15 stays within it.
    for (int x = 0; x < 16; ++x) blues.push_back(t->pixel(x, 10).b);
    EXPECT_GT(*std::max_element(blues.begin(), blues.end()) - *std::min_element(blues.begin(), blues.end()), 0.05f);
    // The same recipe paints the same pixels.
    EXPECT_EQ(paintTexture(r)->pixels(), t->pixels());
}

TEST(TextureGenerator, RejectsRecipesOutOfRange) {
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"width": 0})", "width and height"},
        {R"({"width": 5000})", "width and height"},
        {R"({"layers": [{"shape": "star"}]})", "layers[0]: shape \"star\""},
        {R"({"layers": [{"shape": "polygon", "points": [[0, 0], [1, 1]]}]})", "3 to 64 points"},
        {R"({"layers": [{"shape": "circle", "radius": 1000}]})", "far outside the image"},
        {R"({"layers": [{"blend": "add"}]})", "blend \"add\""},
        {R"({"layers": [{"colour": [1, 1, 1]}]})", "colour: no such field"},
    };
    for (const auto& c : cases) {
        auto lib = libraryWith({{"art/bad.json", std::string(R"({"Bad": )") + c.json + "}"}});
        std::string error;
        EXPECT_FALSE(lib->get<Texture>("Bad", error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find("art/bad.json:1:"), std::string::npos) << error;
    }
}

TEST(SoundGenerator, MakesNormalisedDeterministicClips) {
    SoundRecipe r;
    r.sampleRate = 8000;
    r.length = 0.5f;
    r.gain = 0.5f;
    SoundVoice tone;
    tone.frequency = 400;
    tone.envelope = {0.01f, 0.f, 1.f, 0.01f};
    r.voices = {tone};
    std::string error;
    ASSERT_TRUE(r.check(error)) << error;
    auto clip = synthesize(r);
    EXPECT_EQ(clip->sampleRate(), 8000);
    // 0.5 s x 8000 samples per second.
    EXPECT_EQ(clip->samples().size(), 4000u);
    int peak = 0;
    for (int16_t s : clip->samples()) peak = std::max(peak, std::abs(int(s)));
    // The loudest sample follows the gain: 0.5 x 32767 is about 16384, with 40 steps of leeway for
    // rounding and for samples that miss the crest.
    EXPECT_NEAR(peak, 0.5 * 32767, 40);
    EXPECT_EQ(clip->samples().front(), 0);  // the attack starts from silence
    // 400 Hz at 8000 Hz: one cycle every 20 samples, so about 2 sign changes per 20 samples.
    int crossings = 0;
    // Looks at about 2000 samples from the middle, clear of the 0.01 s (80 sample) ramps at the
    // ends: 2000 / 20 x 2 = 200 sign changes.
    for (size_t i = 1001; i < 3000; ++i)
        if ((clip->samples()[i - 1] < 0) != (clip->samples()[i] < 0)) ++crossings;
    EXPECT_NEAR(crossings, 200, 4);
    EXPECT_EQ(synthesize(r)->samples(), clip->samples());
}

TEST(SoundGenerator, NotePatternsRestAndRepeat) {
    SoundRecipe r;
    r.sampleRate = 8000;
    r.length = 1;
    SoundVoice melody;
    melody.wave = "square";
    melody.notes = {69, 0};  // A4, rest, A4, rest
    // A note lasts 0.25 x 8000 = 2000 samples, so the two-step pattern takes 4000 and fits twice
    // into the one-second clip.
    melody.noteLength = 0.25f;
    melody.envelope = {0, 0, 1, 0};
    r.voices = {melody};
    auto clip = synthesize(r);
    auto loudness = [&](int from, int to) {
        int m = 0;
        for (int i = from; i < to; ++i) m = std::max(m, std::abs(int(clip->samples()[size_t(i)])));
        return m;
    };
    // Each window stays 100 samples away from the note borders at 0, 2000, 4000 and 6000, so that
    // a border off by a few samples does not matter.
    EXPECT_GT(loudness(100, 1900), 10000);
    EXPECT_EQ(loudness(2100, 3900), 0);
    EXPECT_GT(loudness(4100, 5900), 10000);
    EXPECT_EQ(loudness(6100, 7900), 0);
}

TEST(SoundGenerator, RejectsRecipesOutOfRange) {
    SoundRecipe r;
    std::string error;
    r.sampleRate = 100;
    EXPECT_FALSE(r.check(error));
    // Each bad value is put right before the next is tried, so that a refusal can only come from
    // the newest one.
    r.sampleRate = 22050;
    r.length = 600;
    EXPECT_FALSE(r.check(error));
    r.length = 1;
    SoundVoice v;
    v.wave = "organ";
    r.voices = {v};
    EXPECT_FALSE(r.check(error));
    EXPECT_NE(error.find("voices[0]: wave \"organ\""), std::string::npos);
    // The wave name must be valid again here, or the refusal below would not show that the note is
    // checked.
    r.voices[0].wave = "sine";
    r.voices[0].notes = {200};
    EXPECT_FALSE(r.check(error));
}

// An asset type the library knows nothing about, made from its fields.
class Palette : public Asset {
public:
    float length = 0;
    std::vector<Color> colors;
    std::shared_ptr<Texture> swatch;
    // May name another palette, so making one palette can start the making of the next. A
    // definition that leads back to itself has to be caught, as "Loop" shows.
    std::shared_ptr<Palette> fallback;
    // The names given here are the JSON keys, and a key not listed is refused, such as "colours"
    // in "Typo". In the JSON, swatch and fallback hold asset names, which become shared pointers
    // to the assets made.
    void describe(Fields& f) {
        f.field("length", length).field("colors", colors).field("swatch", swatch).field("fallback", fallback);
    }
    // Zero passes, so "Night", which gives no length, is accepted. The error text is written only
    // on refusal.
    bool check(std::string& error) const {
        if (length >= 0) return true;
        error = "length cannot be negative";
        return false;
    }
};

// Stands for a game component with an asset field: the scene file gives the palette's name and
// loading fills in the pointer.
class Painter : public Component {
public:
    std::shared_ptr<Palette> palette;
    void describe(Fields& f) override { f.field("palette", palette); }
};

const char* kPalettes = R"({
  "Desert": {"length": 2, "colors": [[1, 0.8, 0.5], [0.6, 0.4, 0.2, 0.5]], "swatch": "Dot", "fallback": "Night"},
  "Night": {"colors": [[0, 0, 0.2]]},
  "Loop": {"fallback": "Loop"},
  "Negative": {"length": -1},
  "Typo": {"colours": []}
})";
const char* kDot = R"({"Dot": {"width": 4, "height": 4, "layers": [{"shape": "fill"}]}})";

TEST(AssetKinds, ADescribableAssetTypeLoadsFromItsFieldsWithNestedAssets) {
    auto lib = libraryWith({{"palettes/all.json", kPalettes}, {"art/dot.json", kDot}},
                           AssetKinds::standard().add<Palette>("palette", "palettes"));
    std::string error;
    auto desert = lib->get<Palette>("Desert", error);
    ASSERT_TRUE(desert) << error;
    EXPECT_EQ(desert->name, "Desert");
    EXPECT_FLOAT_EQ(desert->length, 2);
    ASSERT_EQ(desert->colors.size(), 2u);
    // The fourth number is the alpha; the first colour leaves it out.
    EXPECT_EQ(desert->colors[1], (Color{0.6f, 0.4f, 0.2f, 0.5f}));
    ASSERT_TRUE(desert->swatch);
    EXPECT_EQ(desert->swatch->width(), 4);
    ASSERT_TRUE(desert->fallback);
    EXPECT_EQ(desert->fallback->name, "Night");
    // Made once, then shared.
    EXPECT_EQ(lib->get<Palette>("Night", error), desert->fallback);
    EXPECT_EQ(lib->get<Texture>("Dot", error), desert->swatch);
    // Names come back sorted, not in file order, and include definitions that cannot be made,
    // since listing does not make them.
    EXPECT_EQ(lib->names("palette"), (std::vector<std::string>{"Desert", "Loop", "Negative", "Night", "Typo"}));
}

TEST(AssetKinds, BrokenDefinitionsAreReportedNotMade) {
    auto lib = libraryWith({{"palettes/all.json", kPalettes}, {"art/dot.json", kDot}},
                           AssetKinds::standard().add<Palette>("palette", "palettes"));
    std::string error;
    EXPECT_FALSE(lib->get<Palette>("Loop", error));
    EXPECT_NE(error.find("refers to itself"), std::string::npos) << error;
    EXPECT_FALSE(lib->get<Palette>("Negative", error));
    EXPECT_NE(error.find("palettes/all.json:5:"), std::string::npos) << error;
    EXPECT_NE(error.find("length cannot be negative"), std::string::npos) << error;
    EXPECT_FALSE(lib->get<Palette>("Typo", error));
    EXPECT_NE(error.find("$.Typo.colours: no field \"colours\""), std::string::npos) << error;
    EXPECT_FALSE(lib->get<Palette>("Missing", error));
    EXPECT_NE(error.find("no palette \"Missing\" (palettes are defined in palettes/*.json)"), std::string::npos);
    EXPECT_FALSE(lib->get<Texture>("Desert", error));  // names are per kind

    Problems all;
    lib->checkAll(all);
    // One problem each for "Loop", "Negative" and "Typo". The failed lookups above must neither
    // hide these nor add to them.
    EXPECT_EQ(all.count(), 3u) << all.summary();
}

TEST(AssetKinds, ComponentFieldsNameAssetsOfARegisteredKind) {
    // Has to come before the scene is loaded, because the scene file picks its component type by
    // this name.
    ComponentRegistry::instance().add<Painter>("Painter");
    auto files = contenttest::filesWith({{"palettes/all.json", kPalettes}, {"art/dot.json", kDot},
                                         {"scenes/Test.json", R"([{"name": "Easel", "components": [
                                             {"type": "Painter", "fields": {"palette": "Desert"}}]}])"}});
    testsupport::TestEngine engine;
    auto& content = engine.addSystem<ContentSystem>(files, AssetKinds::standard().add<Palette>("palette", "palettes"));
    engine.scenes().add("Test", content.sceneEntry("scenes/Test.json"));
    ASSERT_TRUE(engine.startScene("Test"));
    auto* painter = engine.find("Easel")->getComponent<Painter>();
    ASSERT_TRUE(painter->palette);
    std::string error;
    // Compares pointers: the component must hold the library's own shared palette, not a second
    // one with equal fields.
    EXPECT_EQ(painter->palette, content.assets().get<Palette>("Desert", error));

    // Without the kind, the field cannot be resolved.
    contenttest::Prepared without = contenttest::prepare(
        {{"scenes/Test.json", R"([{"name": "Easel", "components": [{"type": "Painter", "fields": {"palette": "Desert"}}]}])"}});
    // Painter is still registered at this point, so the failure comes from the missing palette
    // kind and not from an unknown component type.
    EXPECT_FALSE(without.ok);
    EXPECT_NE(without.error.find("no asset kind is registered for"), std::string::npos) << without.error;
}

}  // namespace
