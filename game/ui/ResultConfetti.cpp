/*
 * Simulates a fixed pool of paper pieces drawn as UI images. Play builds the pool on first use,
 * gives each piece new random motion and restarts the age. Update then moves, turns and finally
 * fades the pieces each frame until the age reaches Lifetime, when Hide switches them off for the
 * next Play to reuse.
 */
#include "game/ui/ResultConfetti.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "game/util/UiBuilder.h"

namespace brimful {

namespace {

// Party colours of the house palette.
const engine::Color kColours[] = {
    engine::Color::FromBytes(255, 94, 120),  engine::Color::FromBytes(255, 204, 58),
    engine::Color::FromBytes(102, 204, 255), engine::Color::FromBytes(121, 214, 94),
    engine::Color::FromBytes(190, 120, 255), engine::Color::FromBytes(255, 150, 60),
};

}  // namespace

void ResultConfetti::Build() {
    if (!pieces_.empty()) return;
    pieces_.reserve(PieceCount);
    for (int i = 0; i < PieceCount; ++i) {
        engine::RectTransform* rt = UiBuilder::Box("Piece " + std::to_string(i), transform(), {0.5f, 0.5f},
                                                   {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {26, 16});
        auto* image = rt->gameObject()->AddComponent<engine::Image>();
        image->SetSprite(pieceSprite);
        image->SetRaycastTarget(false);
        // The colours repeat in order: piece 6 has the colour of piece 0.
        image->SetColor(kColours[i % std::size(kColours)]);
        Piece p;
        p.image = image;
        pieces_.push_back(p);
    }
}

void ResultConfetti::Play() {
    Build();
    gameObject()->SetActive(true);
    age_ = 0.0f;
    playing_ = true;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        Piece& p = pieces_[i];
        // Pieces take the origins in turn, so the default two get 28 each. An empty list bursts
        // everything from the middle.
        const engine::Vector2 origin = origins.empty() ? engine::Vector2{} : origins[i % origins.size()];
        // Up and outwards from each origin, in a fan.
        const float outward = origin.x < 0 ? -1.0f : 1.0f;
        // Measured from the horizontal, so angles above 90 degrees send a piece slightly inwards.
        // At 55 degrees and speed 1000 a piece starts with about 401 sideways and 819 up.
        const float angle = engine::Random::Range(55.0f, 115.0f) * 3.14159265f / 180.0f;
        const float speed = engine::Random::Range(900.0f, 1700.0f);
        p.position = origin + engine::Vector2{engine::Random::Range(-20.0f, 20.0f), 0};
        p.velocity = {std::cos(angle) * speed * outward * 0.7f, std::sin(angle) * speed};
        p.angle = engine::Random::Range(0.0f, 360.0f);
        p.spin = engine::Random::Range(-540.0f, 540.0f);
        p.flutter = engine::Random::Range(60.0f, 160.0f);
        p.phase = engine::Random::Range(0.0f, 6.28f);
        const float size = engine::Random::Range(0.7f, 1.3f);
        if (engine::Image* image = p.image.Get()) {
            image->gameObject()->SetActive(true);
            image->transform()->SetLocalScale({size, size, 1.0f});
            engine::Color c = image->GetColor();
            // The fade of an earlier run left the pieces almost transparent.
            c.a = 1.0f;
            image->SetColor(c);
        }
    }
}

void ResultConfetti::Hide() {
    playing_ = false;
    for (Piece& p : pieces_)
        if (engine::Image* image = p.image.Get()) image->gameObject()->SetActive(false);
}

void ResultConfetti::Update() {
    if (!playing_) return;
    const float dt = engine::Time::UnscaledDeltaTime();
    age_ += dt;
    // Returning here keeps the remaining time above zero for the fade below; with 0.25 seconds
    // left the alpha is 0.5.
    if (age_ >= Lifetime) {
        Hide();
        return;
    }
    // The last half second fades the pieces out.
    const float alpha = std::min(1.0f, (Lifetime - age_) / 0.5f);
    for (Piece& p : pieces_) {
        engine::Image* image = p.image.Get();
        if (!image) continue;
        // Air slows the pieces to a gentle fall, with a side-to-side flutter.
        p.velocity.y -= Gravity * dt;
        // The exponential makes drag independent of the frame rate: two steps of 0.01 seconds slow
        // a piece as much as one of 0.02.
        const float drag = std::exp(-2.2f * dt);
        p.velocity = p.velocity * drag;
        // Drag alone would let the fall approach roughly 680 units per second.
        if (p.velocity.y < -420.0f) p.velocity.y = -420.0f;
        p.position = p.position + p.velocity * dt;
        p.angle += p.spin * dt;
        // Sway is a pure function of age, added only to the drawn position; stored in p.position
        // it would pile up from frame to frame.
        const float sway = std::sin(age_ * 5.0f + p.phase) * p.flutter;
        engine::RectTransform* rt = engine::RectTransform::Of(image->gameObject());
        rt->SetAnchoredPosition({p.position.x + sway, p.position.y});
        rt->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, p.angle));
        engine::Color c = image->GetColor();
        c.a = alpha;
        image->SetColor(c);
    }
}

}  // namespace brimful
