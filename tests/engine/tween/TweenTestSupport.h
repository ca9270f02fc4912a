#pragma once

#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/tween/Tweens.h"

namespace tweentest {

// A value that tweens reach through a getter and a setter, counting the sets.
struct Box {
    float value = 0.0f;
    int sets = 0;
    std::function<float()> Get() {
        return [this] { return value; };
    }
    std::function<void(float)> Set() {
        return [this](float v) {
            value = v;
            ++sets;
        };
    }
};

// The engine fixture plus a journal of what the callbacks saw.
class TweenTest : public enginetest::EngineTest {
protected:
    // A callback that writes `what` into the journal.
    std::function<void()> Note(std::string what) {
        return [this, what] { journal_.push_back(what); };
    }
    std::vector<std::string> journal_;
};

}  // namespace tweentest
