// The range as the window draws it, off screen at 1280x720, for tests that
// check pixels: shot() draws a frame and captures it; the frames are written
// next to the build when asked for (always, or only when a check failed) so
// they can be looked at.
#pragma once

#include "e2e/RangeSession.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/gl/PngFile.h"
#include "platform/sdl/Offscreen.h"

namespace range_test {

// Writes a captured frame as <build folder>/<stem>.png; a failed write only
// loses the picture, never the test's verdict.
inline void keepShot(const Texture& frame, const std::string& stem) {
    std::string error;
    writePng(frame, std::string(SNIPER_BINARY_DIR) + "/" + stem + ".png", error);
}

class DrawnRangeSession : public RangeSession {
protected:
    enum class KeepShots { Always, OnFailure };

    // Frames are saved as <prefix><name>.png.
    explicit DrawnRangeSession(std::string prefix, KeepShots keep = KeepShots::OnFailure)
        : prefix_(std::move(prefix)), keep_(keep) {}

    std::unique_ptr<OffscreenView> view_;

    void SetUp() override {
        RangeSession::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        view_ = OffscreenView::open(engine, error);
        if (!view_) GTEST_SKIP() << "no GL context: " << error;
    }
    void TearDown() override {
        if (keep_ == KeepShots::Always || HasFailure())
            for (const auto& [name, frame] : shots_) keepShot(frame, prefix_ + name);
        view_.reset();
    }
    // Draws one frame and captures it.
    Texture shot(const std::string& name) {
        frames(1);
        return capture(name);
    }
    // Captures what the last frame drew.
    Texture capture(const std::string& name) {
        Texture t = view_->capture();
        shots_.emplace_back(name, t);
        return t;
    }

private:
    std::string prefix_;
    KeepShots keep_;
    std::vector<std::pair<std::string, Texture>> shots_;
};

}  // namespace range_test
