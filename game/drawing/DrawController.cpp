/*
 * Builds ink lines from pointer positions and turns them into physics bodies. DrawLine starts a
 * line and passes points that lie far enough apart to AddNewLinePoint, which tests the step,
 * extends the preview and hangs a disabled collider on the pooled Line. SetLinePhysics then
 * recentres that line and switches its colliders on or, when the path crossed hint boxes, replaces
 * it by lines copied from the hints. Until then the preview holds the path, so it must not be
 * emptied before the line is finished. Parts and lines are held by handles that read as null once
 * their object is gone.
 */
#include "game/drawing/DrawController.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/drawing/DrawingArt.h"
#include "game/drawing/Hint.h"
#include "game/drawing/Line.h"
#include "game/drawing/PencilWiggle.h"
#include "game/level/Global.h"
#include "game/services/AudioManager.h"
#include "game/util/Spawner.h"

namespace brimful {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kPencilFade = 0.25f;
constexpr float kHintFade = 0.2f;
// Share of the remaining gap that the volume closes per call: from 0 towards 1 it goes 0.33, 0.55,
// 0.70. The fade therefore runs by frames, not by seconds.
constexpr float kVolumeStep = 0.33f;

// A zero-size box at p.
engine::Rect PointBox(Vector3 p) {
    return {p.x, p.y, 0.0f, 0.0f};
}

// Widens the box just enough to hold p, working on its two corners. A zero-size box at (1, 1)
// grown by (3, 0) becomes x 1, y 0, width 2, height 1; a point already inside changes nothing.
void Grow(engine::Rect& box, Vector3 p) {
    float x0 = std::min(box.x, p.x), y0 = std::min(box.y, p.y);
    float x1 = std::max(box.x + box.width, p.x), y1 = std::max(box.y + box.height, p.y);
    box = {x0, y0, x1 - x0, y1 - y0};
}

void SetColor(engine::LineRenderer* lr, Color c) {
    if (!lr) return;
    lr->startColor = c;
    lr->endColor = c;
}

void SetWidth(engine::LineRenderer* lr, float w) {
    if (!lr) return;
    lr->startWidth = w;
    lr->endWidth = w;
}

// Colour access of a sprite for tweens. The tweens are linked to the sprite and die with it; the handle
// keeps a call after that harmless all the same.
engine::Tweens::Getter<Color> ColorOf(engine::Handle<engine::SpriteRenderer> sprite) {
    return [sprite] { return sprite ? sprite->color : Color::Clear(); };
}
engine::Tweens::Setter<Color> SetColorOf(engine::Handle<engine::SpriteRenderer> sprite) {
    return [sprite](Color c) {
        if (sprite) sprite->color = c;
    };
}

}  // namespace

void DrawController::Awake() {
    lines_.clear();
    hints_.clear();
    hintsToBeSpawned_.clear();
    hintsToBeSpawned_.reserve(5);
    addLineMask_ = engine::LayerMask::GetMask({"Default", "Ignore Raycast", "Hot Item"});
}

void DrawController::SetParts(const Parts& parts) {
    lineRenderer_ = parts.preview;
    invalidLineRenderer_ = parts.invalidPreview;
    pencil_ = parts.pencil;
    pencilAnimator_ = parts.pencil ? parts.pencil->GetComponent<PencilWiggle>() : nullptr;
    pencilAudioSource_ = parts.pencil ? parts.pencil->GetComponent<engine::AudioSource>() : nullptr;
    pencilHint_ = parts.pencilHint;
}

// Resets the ink to black and the tool to the pencil, so a colour or jelly mode chosen before
// Start is overwritten.
void DrawController::Start() {
    const int layer = DrawingArt::LineSortingLayer();
    if (auto* lr = lineRenderer_.Get()) lr->sortingLayerID = layer;
    if (auto* lr = invalidLineRenderer_.Get()) lr->sortingLayerID = layer;
    SetInkColor(Color::Black());
    if (auto* pencil = pencil_.Get()) {
        pencil->gameObject()->SetActive(true);
        // The pencil is hidden by its alpha while its object stays active; Update reads that alpha
        // to decide whether the pencil may be heard.
        pencil->color = {1, 1, 1, 0};
    }
    SetDefaultDrawModeMaterial();
}

void DrawController::Update() {
    auto* audio = pencilAudioSource_.Get();
    if (!audio) return;
    // The pencil has a source of its own; the player's sound switch silences it as it does the effects.
    if (AudioManager* sound = AudioManager::Existing()) audio->mute = sound->IsSFXMuted();
    // Both conditions are needed: isDrawing_ stays set from the first DrawLine until
    // TogglePencil(false), even while the pencil is transparent.
    const float target = isDrawing_ && PencilAlpha() > 0.0f ? 1.0f : 0.0f;
    audio->volume = engine::Mathf::Lerp(audio->volume, target, kVolumeStep);
}

void DrawController::OnDestroy() {
    ClearLines();
    sequencePencilHint_.Kill();
    if (auto* pencilHint = pencilHint_.Get()) engine::Tweens::Kill(pencilHint);
    // The fade begun in TogglePencil is kept in no handle, so it can only be stopped through its
    // target.
    if (auto* pencil = pencil_.Get()) engine::Tweens::Kill(pencil);
    onDrawBegin.Clear();
    onDrawEnded.Clear();
    onHintDrawn.Clear();
}

float DrawController::PencilAlpha() const {
    const auto* pencil = pencil_.Get();
    return pencil ? pencil->color.a : 0.0f;
}

void DrawController::DrawLine(Vector3 p) {
    // Flattened first, so that the distances below measure movement in the plane only.
    p.z = 0.0f;
    // The interface test walks the HUD (and allocates): it is asked only when a line may start.
    if (!currentLine_ && !engine::EventSystem::IsPointerOverGameObject()) {
        // A press on a solid object starts no line; the next call tries again where the pointer is then.
        const int blockers = engine::Physics2D::Raycast({p.x, p.y}, {0, 0}, drawRaycastHit_, 0.0f,
                                                        engine::LayerMask::GetMask({"Default"}));
        if (blockers == 0) {
            // When the pool gives no line, currentLine_ stays null and the next call tries again.
            if (Line* line = SpawnLine()) {
                linesBounds_ = PointBox(p);
                // The body stays out of the simulation while it is drawn, or it could fall before
                // the path is complete. FinishFromPath switches it on.
                if (line->rb) line->rb->SetSimulated(false);
                SetColor(line->lineRenderer, inkColor_);
                currentLine_ = line;
                // The preview already holds p when AddNewLinePoint(p) runs, so that first step has
                // length zero. If accepted it stores p a second time, leaving two equal points and
                // one collider: enough for a tap.
                if (auto* lr = lineRenderer_.Get()) lr->SetPositions(std::span<const Vector3>(&p, 1));
                AddNewLinePoint(p);
                // With both positions at p, the distance tests below see no movement, so this call
                // adds no further step.
                lastPosition_ = lastValidPosition_ = p;
                Grow(linesBounds_, p);
                onDrawBegin.Invoke();
            }
        }
    }
    if (auto* pencil = pencil_.Get()) pencil->transform()->SetPosition(p);
    // Must run before lastPosition_ is overwritten, as the speed follows the travel since the
    // previous call: 0.02 units give 1, and from 0.08 units on it is held at 4.
    if (auto* wiggle = pencilAnimator_.Get())
        wiggle->speed = std::min((p - lastPosition_).Magnitude() * 50.0f, 4.0f);
    isDrawing_ = true;
    lastPosition_ = p;
    if (currentLine_ && (p - lastValidPosition_).Magnitude() > LineSegmentLength) {
        AddNewLinePoint(p);
        // Moves on even when the step was refused, as it only spaces the attempts. The step itself
        // starts at the preview's last point, so the attempt after a refusal spans the whole gap
        // from there.
        lastValidPosition_ = p;
        Grow(linesBounds_, p);
    }
}

void DrawController::AddNewLinePoint(Vector3 v) {
    Line* line = currentLine_.Get();
    engine::LineRenderer* preview = lineRenderer_.Get();
    if (!line || !preview) return;
    const int count = preview->positionCount();
    // The step starts at the last accepted point. With an empty preview it starts at v itself and
    // has length zero.
    const Vector3 a = count > 0 ? preview->GetPosition(count - 1) : v;
    const Vector3 d = v - a;
    const float length = d.Magnitude();

    // Triggers are asked for explicitly: the hint boxes are triggers and must be seen whatever the
    // world's trigger setting.
    const int hits = engine::Physics2D::Raycast(
        {a.x, a.y}, {d.x, d.y}, engine::ContactFilter2D::Layers(addLineMask_, true), drawRaycastHit_, length);
    // In the other modes even a free step is refused, yet the loop still runs and notes the hints
    // it crosses.
    bool acceptable = drawMode_ == DrawMode::Enabled;
    for (int i = 0; i < hits; ++i) {
        engine::Collider2D* c = drawRaycastHit_[static_cast<size_t>(i)].collider;
        if (c && c->gameObject()->CompareTag(brimful::Hint::Tag)) {
            if (auto* hint = c->gameObject()->GetComponentInParent<brimful::Hint>()) {
                auto it = std::find_if(hintsToBeSpawned_.begin(), hintsToBeSpawned_.end(),
                                       [hint](const auto& h) { return h.Get() == hint; });
                // Several steps may hit the same hint, which must be rebuilt once only. It is
                // noted even when another hit refuses this step.
                if (it == hintsToBeSpawned_.end()) hintsToBeSpawned_.emplace_back(hint);
            }
            // A collider with the hint tag never blocks the step, even when no Hint is found above
            // it.
            continue;
        }
        acceptable = false;
    }

    engine::LineRenderer* invalid = invalidLineRenderer_.Get();
    if (!acceptable) {
        // Nothing else changes: no ink is spent and the next attempt starts from a again.
        if (invalid) {
            const Vector3 pair[2] = {a, v};
            invalid->SetPositions(pair);
        }
        return;
    }

    if (invalid) invalid->SetPositionCount(0);
    // Only a line's first step may have length zero: it gives a tap its dot and its one collider. Later
    // the pointer comes back onto the last accepted point (after a refused step, say), and a repeated
    // point adds nothing to the line: no point, no collider.
    if (length == 0.0f && count > 1) return;
    // The slot must exist before it is written: with two points the count becomes 3 and index 2 is
    // set.
    preview->SetPositionCount(count + 1);
    preview->SetPosition(count, v);
    // While drawing the line lies at the origin unrotated, so its local points are world points. The
    // collider stays disabled until the line is finished, so the line never blocks its own steps.
    AddSegmentCollider(*line, a, v, preview->startWidth, false);
    // currentLength_ starts over with each line and later sets its mass, while inkUsed_ adds up
    // across lines.
    currentLength_ += length;
    inkUsed_ += length;
}

// Lays one box over the segment from a to b, both in the line's local space. From (0, 0) to (0, 2)
// the box sits at (0, 1), turned by 90 degrees, 2 long and width thick. For a zero-length segment
// atan2(0, 0) gives 0, so a tap needs no case of its own. The box is also listed in
// line.colliders, through which FinishFromPath later finds it.
engine::BoxCollider2D* DrawController::AddSegmentCollider(Line& line, Vector3 a, Vector3 b, float width,
                                                          bool enabled) {
    Spawner* spawner = Spawner::Default();
    auto* box = spawner ? spawner->Spawn<engine::BoxCollider2D>(ColliderPoolName, line.transform()) : nullptr;
    if (!box) {
        engine::Log::Error("DrawController: no segment collider (is the pool \"collider\" there?)");
        return nullptr;
    }
    box->SetEnabled(enabled);
    const Vector3 d = b - a;
    const float length = d.Magnitude();
    engine::Transform* t = box->transform();
    t->SetLocalPosition((a + b) * 0.5f);
    t->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg));
    // The box comes from a pool and may carry values of an earlier use, so scale and offset are
    // set as well.
    t->SetLocalScale({1, 1, 1});
    box->SetOffset({0, 0});
    // A segment shorter than the width becomes a square of that width, so even a zero-length step
    // gets a box with an area.
    box->SetSize({std::max(width, length), width});
    box->SetSharedMaterial(line.segmentMaterial);
    line.colliders.emplace_back(box);
    return box;
}

Line* DrawController::SpawnLine() {
    Spawner* spawner = Spawner::Default();
    Line* line = spawner ? spawner->Spawn<Line>(lineRendererDrawMode_) : nullptr;
    if (!line) {
        engine::Log::Error("DrawController: no line from the pool \"" + lineRendererDrawMode_ + "\"");
        return nullptr;
    }
    line->gameObject()->SetActive(true);
    // A pooled line that came back by itself (it fell out of the level) may still be listed; it is
    // listed once, as the newest line.
    std::erase_if(lines_, [line](const auto& h) { return !h || h.Get() == line; });
    lines_.emplace_back(line);
    return line;
}

void DrawController::SetLinePhysics() {
    Line* line = currentLine_.Get();
    if (!line) return;
    // A hint destroyed since it was crossed drops out here; when none is left, the drawn path
    // itself becomes the line.
    std::erase_if(hintsToBeSpawned_, [](const auto& h) { return !h; });
    if (hintsToBeSpawned_.empty())
        FinishFromPath(*line);
    else
        FinishFromHints(*line);

    // Comes after the finishing step, which reads the path from the preview, and before the event,
    // so listeners already find no current line and empty previews.
    ResetCurrentLine();
    currentLine_ = nullptr;
    currentLength_ = 0.0f;
    onDrawEnded.Invoke();
    if (isTutorial_) {
        ClearHints();
        isTutorial_ = false;
    }
}

void DrawController::FinishFromPath(Line& line) {
    // The line's origin moves from the world origin to the middle of linesBounds_, while points
    // and colliders shift by the opposite amount, so the shape stays where it was drawn. With
    // bounds from x 2 to x 4, c.x is 3 and a point at x 4 gets the local x 1.
    const Vector2 centre = linesBounds_.center();
    const Vector3 c{centre.x, centre.y, 0.0f};
    line.transform()->SetPosition(c);
    const engine::LineRenderer* preview = lineRenderer_.Get();
    // The cap keeps the copy inside linePoints_: of 1200 points, the first 1000 go into the
    // picture.
    const int count = preview ? std::min(preview->positionCount(), MaxLinePoints) : 0;
    for (int i = 0; i < count; ++i)
        linePoints_[static_cast<size_t>(i)] = preview->GetPosition(i) - c;
    if (line.lineRenderer) {
        line.lineRenderer->SetPositions(
            std::span<const Vector3>(linePoints_.data(), static_cast<size_t>(count)));
        SetWidth(line.lineRenderer, lineRendererWidth_);
    }
    // Every collider stays, also those of points beyond what the picture keeps.
    for (auto& handle : line.colliders) {
        engine::BoxCollider2D* box = handle.Get();
        if (!box) continue;
        box->SetEnabled(true);
        box->transform()->SetLocalPosition(box->transform()->LocalPosition() - c);
    }
    if (line.rb) {
        line.rb->SetSimulated(true);
        // A length of 3 gives mass 1.5, and 8 or more is held at 4. A tap has length 0 and gets
        // MinMass, so its mass is never zero.
        line.rb->SetMass(engine::Mathf::Clamp(currentLength_ * MassPerLength, MinMass, MaxMass));
    }
}

void DrawController::FinishFromHints(Line& drawn) {
    const engine::LineRenderer* preview = lineRenderer_.Get();
    const float width = preview ? preview->startWidth : lineRendererWidth_;
    // The drawn line goes back to its pool; the ink spent on it stays spent.
    drawn.ClearColliders();
    std::erase_if(lines_, [&drawn](const auto& h) { return !h || h.Get() == &drawn; });
    if (Spawner* spawner = Spawner::Default())
        spawner->Unspawn(drawn.gameObject());
    else
        drawn.gameObject()->SetActive(false);
    HidePencilHint();

    // Moved into a local list, so the loop does not run over a member that a call inside it could
    // change.
    std::vector<engine::Handle<brimful::Hint>> crossed;
    crossed.swap(hintsToBeSpawned_);
    for (auto& handle : crossed) {
        brimful::Hint* hint = handle.Get();
        if (!hint) continue;
        std::erase_if(hints_, [hint](const auto& h) { return !h || h.Get() == hint; });
        // Taken from the pool of the current tool, so a hint crossed with the jelly tool becomes a
        // jelly line.
        Line* line = SpawnLine();
        if (line) {
            line->Init();
            SetWidth(line->lineRenderer, lineRendererWidth_);
            // Borrowed as a running total for this hint, so that each built line gets the mass of
            // its own length. SetLinePhysics zeroes it afterwards.
            currentLength_ = 0.0f;
            std::vector<Vector3> points;
            if (hint->lineRenderer) points = hint->lineRenderer->Positions();
            if (line->lineRenderer) line->lineRenderer->SetPositions(points);
            // Placed by the hint's position only: the built line is not turned.
            line->transform()->SetPosition(hint->transform()->Position());
            // Starts at 1 because each segment needs the point before it: four points give three
            // colliders. Without points, or with one, the line gets no collider and the smallest
            // mass.
            for (size_t i = 1; i < points.size(); ++i) {
                // Enabled at once, unlike the colliders of a drawn line, since this path is
                // already complete and has no steps left to test.
                AddSegmentCollider(*line, points[i - 1], points[i], width, true);
                currentLength_ += (points[i] - points[i - 1]).Magnitude();
            }
            if (line->rb) {
                line->rb->SetMass(engine::Mathf::Clamp(currentLength_ * MassPerLength, MinMass, MaxMass));
                line->rb->SetSimulated(true);
            }
            SetColor(line->lineRenderer, inkColor_);
        }
        // The points were copied before this. The hint goes even when the pool gave no line for
        // it.
        engine::Destroy(hint->gameObject());
    }
    hintsToBeSpawned_.clear();
    onHintDrawn.Invoke();
}

void DrawController::ResetCurrentLine() {
    if (auto* lr = lineRenderer_.Get()) lr->SetPositionCount(0);
    if (auto* lr = invalidLineRenderer_.Get()) lr->SetPositionCount(0);
}

void DrawController::ClearLines() {
    Spawner* spawner = Spawner::Default();
    std::vector<engine::Handle<Line>> all;
    // The list is emptied before the lines go back, so Lines() is already empty while that
    // happens.
    all.swap(lines_);
    for (auto& handle : all) {
        Line* line = handle.Get();
        // A line that is back in its pool already (it fell out of the level) is not put back twice.
        if (!line || !line->gameObject()->ActiveSelf()) continue;
        line->ClearColliders();
        if (spawner) spawner->Unspawn(line->gameObject());
    }
    // A line still being drawn is given up here without raising onDrawEnded.
    currentLine_ = nullptr;
    currentLength_ = 0.0f;
    ClearHints();
}

void DrawController::ClearHints() {
    // Handles to these hints may remain in hintsToBeSpawned_; they read as null once the hints are
    // destroyed, and SetLinePhysics weeds them out.
    std::vector<engine::Handle<brimful::Hint>> all;
    all.swap(hints_);
    for (auto& handle : all)
        if (brimful::Hint* hint = handle.Get()) engine::Destroy(hint->gameObject());
    HidePencilHint();
}

void DrawController::SetDefaultDrawModeMaterial() {
    for (engine::LineRenderer* lr : {lineRenderer_.Get(), invalidLineRenderer_.Get()}) {
        if (!lr) continue;
        lr->material = defaultMaterial;
        SetWidth(lr, LineSegmentLength);
        lr->numCapVertices = 7;
    }
    // SpawnLine reads this name, so the choice takes effect with the next line spawned; a line
    // already begun keeps its object.
    lineRendererDrawMode_ = LineSegmentNormalName;
    lineRendererWidth_ = LineSegmentLength;
}

void DrawController::SetJellyDrawModeMaterial() {
    for (engine::LineRenderer* lr : {lineRenderer_.Get(), invalidLineRenderer_.Get()}) {
        if (!lr) continue;
        lr->material = jellyMaterial;
        SetWidth(lr, LineSegmentJellyLength);
        lr->numCornerVertices = 0;
        lr->numCapVertices = 0;
    }
    lineRendererDrawMode_ = LineSegmentJellyName;
    lineRendererWidth_ = LineSegmentJellyLength;
}

void DrawController::TogglePencil(bool show) {
    engine::SpriteRenderer* sprite = pencil_.Get();
    if (!sprite) return;
    // A fade still running would overwrite the colour set below.
    engine::Tweens::Kill(sprite);
    if (show) {
        sprite->color = Color::White();
        return;
    }
    // Goes back to white but keeps the present alpha, so the fade starts from what is on screen
    // and does not jump.
    sprite->color = {1, 1, 1, sprite->color.a};
    engine::Tweens::Fade(ColorOf(pencil_), SetColorOf(pencil_), 0.0f, kPencilFade).SetTarget(sprite);
    if (auto* wiggle = pencilAnimator_.Get()) wiggle->speed = 0.0f;
    // Lets Update turn the scratch sound down; the next DrawLine sets the flag again.
    isDrawing_ = false;
}

void DrawController::SetInkColor(Color color) {
    // Reaches a Line only when it is created or built from a hint, so lines already made keep
    // their colour.
    inkColor_ = color;
    SetColor(lineRenderer_.Get(), color);
    if (auto* invalid = invalidLineRenderer_.Get())
        SetColor(invalid, {color.r, color.g, color.b, invalid->startColor.a});
}

void DrawController::SetDrawMode(DrawMode mode) {
    drawMode_ = mode;
    auto* audio = pencilAudioSource_.Get();
    // Takes one step towards silence right away; Update goes on adjusting the volume each frame.
    if (mode == DrawMode::Disabled && audio)
        audio->volume = engine::Mathf::Lerp(audio->volume, 0.0f, kVolumeStep);
}

void DrawController::Hint(const LineHint& hint, const std::function<void()>& onSuccess) {
    engine::GameObject* go = engine::Instantiate(hintTemplate, transform());
    // Inside the class the plain name Hint means this method, so the type needs its namespace.
    auto* shown = go ? go->GetComponent<brimful::Hint>() : nullptr;
    if (!shown) {
        engine::Log::Error("DrawController: the hint template makes no hint path");
        if (go) engine::Destroy(go);
        return;
    }
    go->SetActive(true);
    go->transform()->SetPositionAndRotation(hint.position, engine::Quaternion::Euler(0, 0, hint.rotation));
    // Must precede ShowPencilHint, which reads the path back from the hint's line renderer.
    shown->SetData(hint.points);
    hints_.emplace_back(shown);
    // The hint is already listed in Hints() here, but its trace has not started. A template that
    // makes no hint path returns earlier, without this call.
    if (onSuccess) onSuccess();
    ShowPencilHint(shown);
}

void DrawController::ShowPencilHint(brimful::Hint* hint) {
    engine::SpriteRenderer* sprite = pencilHint_.Get();
    if (!sprite || !hint || !hint->lineRenderer) return;
    // The trace follows the given hint by its position only: its rotation is not applied.
    const Vector3 at = hint->transform()->Position();
    const std::vector<Vector3>& local = hint->lineRenderer->Positions();
    if (local.empty()) {
        HidePencilHint();
        return;
    }
    std::vector<Vector3> path;
    path.reserve(local.size());
    float length = 0.0f;
    for (size_t i = 0; i < local.size(); ++i) {
        path.push_back({local[i].x + at.x, local[i].y + at.y, 0.0f});
        // Measured on the local points; the shift to the hint's position does not change the
        // distances between them.
        if (i > 0) length += (local[i] - local[i - 1]).Magnitude();
    }
    sprite->gameObject()->SetActive(true);
    sprite->transform()->SetPosition(path.front());
    sprite->color = {1, 1, 1, 0};

    // An earlier trace drives the same sprite, so it must end before the new one starts.
    sequencePencilHint_.Kill();
    engine::Tweens::Kill(sprite);
    auto getColor = ColorOf(pencilHint_);
    auto setColor = SetColorOf(pencilHint_);
    // Dividing by a fixed speed moves the pencil at the same average pace on short and long paths.
    const float duration = length / Global::PencilHintSpeed;
    // Fade-in and movement start together, and the fade-out starts when the movement ends. With a
    // duration of 2 s the pencil appears over the first 0.2 s, arrives at 2 s and is gone at 2.2
    // s, when the loop restarts.
    sequencePencilHint_ = engine::Tweens::Sequence();
    sequencePencilHint_.Insert(0.0f, engine::Tweens::Fade(getColor, setColor, 1.0f, kHintFade));
    sequencePencilHint_.Insert(
        0.0f, engine::Tweens::Path(sprite->transform(), path, duration).SetEase(engine::Ease::InOutQuad));
    sequencePencilHint_.Insert(duration, engine::Tweens::Fade(getColor, setColor, 0.0f, kHintFade));
    sequencePencilHint_.SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false).SetTarget(sprite);
}

void DrawController::HidePencilHint() {
    // Ending the sequence also makes TogglePencilHintVisibility keep the pencil hidden until a new
    // trace starts.
    sequencePencilHint_.Kill();
    if (auto* sprite = pencilHint_.Get()) sprite->gameObject()->SetActive(false);
}

// Switches only the pencil object and leaves the sequence alone, so a trace hidden here can be
// shown again by a later call.
void DrawController::TogglePencilHintVisibility(bool isVisible) {
    const bool tracing = sequencePencilHint_.IsActive() && sequencePencilHint_.IsPlaying();
    if (auto* sprite = pencilHint_.Get()) sprite->gameObject()->SetActive(isVisible && tracing);
}

}  // namespace brimful
