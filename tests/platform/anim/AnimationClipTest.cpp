// Clips as authored data: wrap modes by name or number, keys, lengths.
#include <gtest/gtest.h>

#include "AnimTestScene.h"

using namespace platform;
using namespace animtest;

namespace {

// Resolver for loads that need neither links nor assets. Both calls fail with a message, so a load
// that asked for one would end in a readable error instead of a silent null.
class NoLinks : public FieldContext {
public:
    bool resolveLink(const FieldValue&, LinkValue&, std::string& error) override {
        error = "no links here";
        return false;
    }
    std::shared_ptr<Asset> resolveAsset(std::type_index, const std::string& name, std::string& error) override {
        error = "no asset " + name;
        return nullptr;
    }
};

// Builds a key in its authored form: numbers as double, the vector as a list in x, y, z order.
// key(1.5f, 0, -0.3f, 0) gives time 1.5 and value [0, -0.3, 0].
FieldValue key(float t, float x, float y, float z) {
    return FieldMap{{"time", double(t)}, {"value", FieldList{double(x), double(y), double(z)}}};
}

TEST(ClipData, WrapModesLoadByNameOrNumber) {
    struct Case {
        FieldValue written;
        WrapMode expected;
    };
    const Case cases[] = {
        {std::string("Loop"), WrapMode::Loop},     {std::string("Once"), WrapMode::Once},
        {std::string("PingPong"), WrapMode::PingPong}, {std::string("ClampForever"), WrapMode::ClampForever},
        {2.0, WrapMode::Loop},                     {8.0, WrapMode::ClampForever},
        {0.0, WrapMode::Default},
    };
    NoLinks ctx;
    for (const auto& c : cases) {
        // Starting from Once shows up a load that returns true without writing: it would fail each
        // case except the one that expects Once.
        WrapMode m = WrapMode::Once;
        std::string error;
        EXPECT_TRUE(FieldCodec<WrapMode>::load(c.written, m, ctx, error)) << error;
        EXPECT_EQ(m, c.expected);
    }
}

TEST(ClipData, UnknownWrapModesAreRefusedWithAReason) {
    NoLinks ctx;
    WrapMode m = WrapMode::Once;
    std::string error;
    EXPECT_FALSE(FieldCodec<WrapMode>::load(std::string("Sideways"), m, ctx, error));
    EXPECT_NE(error.find("Sideways"), std::string::npos);
    // A number that matches no mode is refused like an unknown name, and a bool is not accepted in
    // place of a number.
    EXPECT_FALSE(FieldCodec<WrapMode>::load(3.0, m, ctx, error));
    EXPECT_FALSE(FieldCodec<WrapMode>::load(true, m, ctx, error));
    // A refused load leaves its target alone, so after three failures the starting value is still
    // there.
    EXPECT_EQ(m, WrapMode::Once);
}

TEST(ClipData, AClipLoadsFromAuthoredValues) {
    NoLinks ctx;
    // No length is authored here, so playLength() has to fall back to the time of the last key,
    // 1.5.
    FieldMap authored{
        {"name", std::string("Reload")},
        {"wrapMode", std::string("Once")},
        {"curves", FieldList{FieldMap{{"path", std::string("Magazine")},
                                      {"position", FieldList{key(0, 0, 0, 0), key(1.5f, 0, -0.3f, 0)}}}}},
    };
    AnimationClip clip;
    Fields fields;
    // The described fields point at this clip's own members, so loading through them fills the
    // clip, which must outlive them.
    clip.describe(fields);
    std::string error;
    ASSERT_TRUE(loadFields(authored, fields, ctx, error)) << error;
    EXPECT_EQ(clip.name, "Reload");
    EXPECT_EQ(clip.wrapMode, WrapMode::Once);
    ASSERT_EQ(clip.curves.size(), 1u);
    EXPECT_FLOAT_EQ(clip.playLength(), 1.5f) << "with no length, the clip runs to its last key";
    EXPECT_TRUE(clip.check(error)) << error;

    // Saved and loaded again, it is the same clip.
    FieldValue saved = FieldCodec<AnimationClip>::save(clip);
    AnimationClip again;
    ASSERT_TRUE(FieldCodec<AnimationClip>::load(saved, again, ctx, error)) << error;
    EXPECT_EQ(again.wrapMode, WrapMode::Once);
    EXPECT_EQ(again.curves.at(0).path, "Magazine");
    EXPECT_FLOAT_EQ(again.curves.at(0).position.at(1).value.y, -0.3f);
}

TEST(ClipData, CheckFindsKeysOutOfOrder) {
    AnimationClip clip("Broken", 1.f);
    // The second key, at 0.2, lies before the first, at 0.5. The error has to name both the path
    // and the channel, so that an author can find the bad keys.
    clip.curve("Arm").rotation = {{0.5f, {}}, {0.2f, {}}};
    std::string error;
    EXPECT_FALSE(clip.check(error));
    EXPECT_NE(error.find("\"Arm\""), std::string::npos);
    EXPECT_NE(error.find("rotation"), std::string::npos);
}

TEST(ClipData, KeysInterpolateAndHoldBeyondTheirEnds) {
    // From 1 to 2 x rises from 0 to 10, so time 1.5 gives 5; from 2 to 4 y rises from 0 to 20, so
    // time 3 gives 10. Times 0 and 9 lie outside the keys and return the nearest end key
    // unchanged.
    std::vector<Vec3Key> keys{{1.f, {0, 0, 0}}, {2.f, {10, 0, 0}}, {4.f, {10, 20, 0}}};
    EXPECT_EQ(sampleKeys(keys, 0.f), Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(sampleKeys(keys, 1.5f).x, 5.f);
    EXPECT_FLOAT_EQ(sampleKeys(keys, 3.f).y, 10.f);
    EXPECT_EQ(sampleKeys(keys, 9.f), Vec3(10, 20, 0));
}

TEST(ClipData, WrappedClipTimes) {
    // Loop keeps the remainder, 2.5 to 0.5, while ping-pong runs back from the end, 1.25 to 0.75.
    // The two holding modes stop at the length, and a zero length gives 0 for a loop, where a
    // remainder would be undefined.
    EXPECT_FLOAT_EQ(wrapClipTime(2.5f, 1.f, WrapMode::Loop), 0.5f);
    EXPECT_FLOAT_EQ(wrapClipTime(1.25f, 1.f, WrapMode::PingPong), 0.75f);
    EXPECT_FLOAT_EQ(wrapClipTime(3.f, 1.f, WrapMode::Once), 1.f);
    EXPECT_FLOAT_EQ(wrapClipTime(3.f, 1.f, WrapMode::ClampForever), 1.f);
    EXPECT_FLOAT_EQ(wrapClipTime(3.f, 0.f, WrapMode::Loop), 0.f);
}

TEST(ClipData, AZeroLengthOnceClipEndsAtOnce) {
    AnimScene scene;
    auto* anim = scene.engine.createObject("Soldier").addComponent<Animation>();
    // With length 0, time divided by length says nothing, so the state has to report 0 before the
    // first step and 1 once the clip has ended.
    anim->clips = {makeClip("Flinch", 0.f, WrapMode::Once)};
    anim->Play("Flinch");
    EXPECT_FLOAT_EQ(anim->state("Flinch")->normalizedTime(), 0.f);
    scene.engine.step(kFrame);
    EXPECT_FALSE(anim->IsPlaying("Flinch"));
    EXPECT_FLOAT_EQ(anim->state("Flinch")->normalizedTime(), 1.f);
}

}  // namespace
