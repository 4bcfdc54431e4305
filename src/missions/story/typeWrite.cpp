#include "missions/story/typeWrite.h"

#include "platform/core/Registry.h"
#include "platform/ui/UIText.h"

namespace game {

using namespace platform;

namespace {

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void typeWrite::describe(Fields& f) { f.field("txt", txt).field("story", story); }

void typeWrite::operations(Operations& ops) { ops.add("PlayText", &typeWrite::PlayText); }

void typeWrite::onWake() {
    story = txt->text;
    txt->text.clear();
    PlayText();
}

void typeWrite::PlayText() { startSequence(typing()); }

// The story is UTF-8: a whole letter goes in at a time, so no frame shows
// half a letter. A letter outside the basic plane counts as two, as it
// would in a 16-bit text.
Sequence typeWrite::typing() {
    for (size_t at = 0; at < story.size();) {
        size_t length = std::min(sequenceLength(static_cast<unsigned char>(story[at])), story.size() - at);
        txt->text.append(story, at, length);
        at += length;
        co_await wait(0.0001f);
        if (length == 4) co_await wait(0.0001f);
    }
}

}  // namespace game
