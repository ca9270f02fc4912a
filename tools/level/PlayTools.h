#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "game/drawing/DrawController.h"

namespace brimful {

// The tool input of a headless play, standing in for the game's HUD and tool input until plays run the
// game's own flow: two round tool buttons low on the screen, the pencil and the blob (jelly), and line
// drawing from the pointer with the selected one, the way the game draws: a press outside the buttons
// starts a line, every held frame extends it to the pointer's world point, the release makes it a
// physics line. With no tool selected a press does nothing.
class PlayTools : public engine::Component {
public:
    BRIMFUL_COMPONENT(PlayTools)

    // Screen positions of the buttons (game-picture pixels, origin bottom-left) and their radius.
    static constexpr engine::Vector2 PencilButton{70.0f, 70.0f};
    static constexpr engine::Vector2 BlobButton{190.0f, 70.0f};
    static constexpr float ButtonRadius = 50.0f;

    // Makes the drawing controller (with the line and collider pools added to the default spawner) and the
    // tools that drive it, in the scene being played. nullptr when there is no default spawner.
    static PlayTools* Create();

    // The screen position of a button by its input name ("pencil", "blob"), or none for any other.
    std::optional<engine::Vector2> ButtonPosition(const std::string& button) const;

    // The controller being driven (nullptr once it is gone).
    DrawController* Controller() const { return controller_.Get(); }
    // Ink spent so far, and the lines drawn that are still in the level.
    float InkUsed() const;
    int Lines() const;

    void Update() override;

private:
    enum class Tool { None, Pencil, Blob };

    engine::Handle<DrawController> controller_;
    Tool tool_ = Tool::None;
    bool drawing_ = false;
};

}  // namespace brimful
