#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"

namespace engine {
class Sprite;
}

namespace brimful {

// The result screen's confetti: paper pieces that burst up from two points below the trophy, tumble and
// flutter down over the screen and are gone after a few seconds. Pieces are images of the screen's
// canvas, made once and reused; they move on real time.
class ResultConfetti : public engine::Component {
public:
    BRIMFUL_COMPONENT(ResultConfetti)

    // How many pieces, how long they live, and the pull down in canvas units per second squared.
    static constexpr int PieceCount = 56;
    static constexpr float Lifetime = 3.2f;
    static constexpr float Gravity = 1500.0f;

    // The piece picture (white, tinted per piece) and where the bursts start (canvas units from the
    // middle of the object's rectangle).
    std::shared_ptr<engine::Sprite> pieceSprite;
    std::vector<engine::Vector2> origins{{-260.0f, 0.0f}, {260.0f, 0.0f}};

    // Shows the pieces and bursts them out.
    void Play();
    // Hides every piece.
    void Hide();
    bool IsPlaying() const { return playing_; }

    void Update() override;

private:
    struct Piece {
        engine::Handle<engine::Image> image;
        engine::Vector2 position;
        engine::Vector2 velocity;
        float angle = 0.0f;
        float spin = 0.0f;
        float flutter = 0.0f;
        float phase = 0.0f;
    };
    void Build();

    std::vector<Piece> pieces_;
    float age_ = 0.0f;
    bool playing_ = false;
};

}  // namespace brimful
