// SDL events as the Input's raw events (no display needed).
#include <gtest/gtest.h>

#include "platform/sdl/SdlInput.h"

using namespace platform;

namespace {

// Builds SDL events by hand, feeds them to an SdlInput and compares the InputEvents that come
// back. Each test has its own SdlInput, whose memory of held fingers, buttons and keys carries
// from one translate call to the next, so the order of calls within a test matters.
const Screen kScreen{800, 600};

// SDL gives finger places as fractions of the window with y downwards, so (0.25, 0.25) on kScreen
// must come out as x = 0.25 * 800 = 200 and y = (1 - 0.25) * 600 = 450.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(SdlInput, FingersAreNumberedFromOneAndPlacedFromTheBottomLeft) {
    SdlInput in;
    auto a = in.translate(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f), kScreen);
    auto b = in.translate(finger(SDL_FINGERDOWN, 42, 0.5f, 1.f), kScreen);
    // The counts are asserted before a[0] and b[0] are read, since indexing an empty vector is
    // undefined.
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0], InputEvent::touchDown(1, {200, 450}));
    EXPECT_EQ(b[0], InputEvent::touchDown(2, {400, 0}));
    EXPECT_EQ(in.translate(finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f), kScreen)[0],
              InputEvent::touchMove(1, {400, 300}));
    // Lifting 9001 frees number 1 while finger 42 still holds 2, so finger 7 gets 1 below, not 3.
    EXPECT_EQ(in.translate(finger(SDL_FINGERUP, 9001, 0.5f, 0.5f), kScreen)[0], InputEvent::touchUp(1));
    // A new finger takes the lowest free number again.
    EXPECT_EQ(in.translate(finger(SDL_FINGERDOWN, 7, 0, 0), kScreen)[0].id, 1);
    EXPECT_TRUE(in.translate(finger(SDL_FINGERMOTION, 555, 0, 0), kScreen).empty()) << "never came down";
}

TEST(SdlInput, TheMouseMovesAndPressesInScreenSpace) {
    SdlInput in;
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 50;
    move.motion.xrel = 4;
    move.motion.yrel = 3;
    // The place flips to 600 - 50 = 550, and the movement flips with it, so yrel 3 becomes -3.
    EXPECT_EQ(in.translate(move, kScreen)[0], InputEvent::mouseMove({100, 550}, {4, -3}));

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 10;
    press.button.y = 20;
    auto down = in.translate(press, kScreen);
    // A press yields two events with the button itself second; SDL's right button becomes number
    // 1.
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[1], InputEvent::mouseDown(1));

    SDL_Event fromTouch = move;
    fromTouch.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(in.translate(fromTouch, kScreen).empty()) << "touches already arrive as fingers";

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // The flipped direction negates preciseY, so 1 arrives as -1.
    EXPECT_EQ(in.translate(wheel, kScreen)[0], InputEvent::mouseWheel({0, -1}));
}

TEST(SdlInput, KeysGoByTheirLowerCaseNamesWithoutRepeats) {
    const struct {
        SDL_Keycode sym;
        const char* name;
    } cases[] = {{SDLK_w, "w"}, {SDLK_SPACE, "space"}, {SDLK_LSHIFT, "left shift"}, {SDLK_LCTRL, "left ctrl"},
                 {SDLK_ESCAPE, "escape"}, {SDLK_RETURN, "return"}, {SDLK_UP, "up"}};
    for (const auto& c : cases) EXPECT_EQ(keyName(c.sym), c.name);
    SdlInput in;
    EXPECT_EQ(in.translate(key(SDL_KEYDOWN, SDLK_z), kScreen)[0], InputEvent::keyDown("z"));
    EXPECT_TRUE(in.translate(key(SDL_KEYDOWN, SDLK_z, true), kScreen).empty());
    // This release gets through because the z press above is still held; q has no press to match.
    EXPECT_EQ(in.translate(key(SDL_KEYUP, SDLK_z), kScreen)[0], InputEvent::keyUp("z"));
    EXPECT_TRUE(in.translate(key(SDL_KEYUP, SDLK_q), kScreen).empty()) << "never pressed here";
}

TEST(SdlInput, LosingFocusLetsGoOfEverythingHeld) {
    SdlInput in;
    in.translate(finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f), kScreen);
    in.translate(key(SDL_KEYDOWN, SDLK_LSHIFT), kScreen);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    in.translate(press, kScreen);
    auto released = in.releaseAll();
    // The comparison is order-sensitive: touch, mouse, then key, although the key went down before
    // the button.
    EXPECT_EQ(released, (std::vector<InputEvent>{InputEvent::touchCancel(1), InputEvent::mouseUp(0),
                                                 InputEvent::keyUp("left shift")}));
    EXPECT_TRUE(in.releaseAll().empty());
    EXPECT_EQ(in.fingersDown(), 0u);
}

}  // namespace
