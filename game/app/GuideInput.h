#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/app/InputScript.h"

namespace brimful {

// Turns a level's guide (the walkthrough stored in its metadata item) into the input that plays it, for
// a scripted player that checks the level can be solved:
// - a Button step clicks the button of its tool ("pencil", "blob", "torch", "shovel", or "object:NAME"
//   for the object tool with its objectName);
// - a Line step clicks the pencil unless it is the selected tool, then drags along the hint's points
//   (the hint's own frame placed at its position and turned by its rotation about z);
// - an Object step clicks the object's button unless it is the selected tool, then drags from the
//   object's holder (found when the drag starts, see InputScript::Action::fromHolder) to objectPosition;
//   a placed object's button is no longer selected;
// - a Gesture step clicks the step's tool unless it is selected (none when guideButtonType is 0), then
//   drags along guideGesturePath;
// - a None step does nothing.
// The first action starts FirstAt seconds into the play and each later one Gap seconds after the one
// before has finished, given the frame time of the play.
class GuideInput {
public:
    static constexpr double FirstAt = 0.3;
    static constexpr double Gap = 0.3;

    // The button of a tool by its guide number (1 pencil, 2 blob, 3 torch, 4 shovel, 5 the object
    // objectName), or empty when there is none.
    static std::string ToolButton(int toolType, const std::string& objectName);

    // Builds the actions from the metadata's data string (a JSON object with "guides"). False with the
    // reason in error ("guide step N: ..." for a step, N counted from 1) when it is not metadata data.
    static bool FromMetadata(std::string_view data, double frameSeconds,
                             std::vector<InputScript::Action>& out, std::string& error);
};

}  // namespace brimful
