// Book-keeping of running sequences and delayed calls (engine internal).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Sequence.h"

namespace platform {

struct SequenceRecord : TimerTask, std::enable_shared_from_this<SequenceRecord> {
    SequenceRecord(Engine& e, Component& o, Sequence::Handle h);
    ~SequenceRecord() override;
    void run() override;
    void resume();
    // Stops the sequence; a running one is destroyed once it suspends.
    void cancel();

    Engine* engine;
    Component* owner;
    Sequence::Handle handle;
    bool running = false;
    size_t ownerIndex = 0;  // position in the owner's list of sequences

private:
    void finish();
};

class InvokeTask : public TimerTask, public std::enable_shared_from_this<InvokeTask> {
public:
    InvokeTask(Component& c, std::string op, float rate);
    void run() override;

    Ref<Component> owner;
    std::string op;
    float rate;
    double due = 0;
    bool finished = false;
};

// A component's running sequences, its pending invokes and the warnings it
// has written, kept apart from the component until it first needs them.
struct ComponentSchedule {
    std::vector<std::shared_ptr<SequenceRecord>> sequences;
    std::vector<std::shared_ptr<InvokeTask>> invokes;
    std::vector<std::string> warned;
};

}  // namespace platform
