#include "tools/level/StrokeScript.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "game/drawing/DrawController.h"
#include "game/drawing/DrawingTemplates.h"
#include "game/util/Spawner.h"

namespace brimful {
namespace {

bool Number(const engine::JsonValue& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return std::isfinite(out);
}

}  // namespace

bool StrokeScript::Parse(std::string_view text, std::string_view source, std::vector<Stroke>& out,
                         std::string& error) {
    const std::string where(source);
    engine::JsonValue doc;
    std::string why;
    if (!engine::Json::TryParse(text, doc, &why)) {
        error = where + ": not JSON: " + why;
        return false;
    }
    if (!doc.is_array()) {
        error = where + ": expected a list of strokes";
        return false;
    }
    std::vector<Stroke> strokes;
    for (size_t i = 0; i < doc.size(); ++i) {
        const engine::JsonValue& s = doc[i];
        const std::string at = where + ": stroke " + std::to_string(i + 1);
        if (!s.is_object()) {
            error = at + ": expected an object";
            return false;
        }
        for (auto it = s.begin(); it != s.end(); ++it) {
            if (it.key() != "tool" && it.key() != "start" && it.key() != "points") {
                error = at + ": unknown key \"" + it.key() + "\"";
                return false;
            }
        }
        Stroke stroke;
        auto tool = s.find("tool");
        if (tool == s.end() || !tool->is_string() ||
            (tool->get<std::string>() != "pencil" && tool->get<std::string>() != "jelly")) {
            error = at + ": \"tool\" must be \"pencil\" or \"jelly\"";
            return false;
        }
        stroke.jelly = tool->get<std::string>() == "jelly";
        auto start = s.find("start");
        if (start != s.end() && (!Number(*start, stroke.start) || stroke.start < 0.0)) {
            error = at + ": \"start\" must be a number of seconds of 0 or more";
            return false;
        }
        auto points = s.find("points");
        if (points == s.end() || !points->is_array() || points->empty()) {
            error = at + ": \"points\" must be a list of at least one [x, y]";
            return false;
        }
        for (size_t k = 0; k < points->size(); ++k) {
            const engine::JsonValue& p = (*points)[k];
            double x = 0, y = 0;
            if (!p.is_array() || p.size() != 2 || !Number(p[0], x) || !Number(p[1], y)) {
                error = at + ": point " + std::to_string(k + 1) + " must be [x, y] with two numbers";
                return false;
            }
            stroke.points.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
        strokes.push_back(std::move(stroke));
    }
    out = std::move(strokes);
    return true;
}

StrokeScript* StrokeScript::Create(std::vector<Stroke> strokes) {
    Spawner* spawner = Spawner::Default();
    if (!spawner) return nullptr;
    DrawingTemplates::AddPools(*spawner);
    engine::GameObject* go = engine::Instantiate(DrawingTemplates::ControllerPath);
    auto* controller = go ? go->GetComponent<DrawController>() : nullptr;
    if (!controller) return nullptr;
    auto* script = engine::GameObject::Create("StrokeScript")->AddComponent<StrokeScript>();
    script->controller_ = controller;
    script->strokes_ = std::move(strokes);
    return script;
}

float StrokeScript::InkUsed() const {
    DrawController* c = controller_.Get();
    return c ? c->InkUsed() : 0.0f;
}

int StrokeScript::Lines() const {
    DrawController* c = controller_.Get();
    if (!c) return 0;
    int n = 0;
    for (const auto& line : c->Lines())
        if (line && line->gameObject()->ActiveInHierarchy() && line.Get() != c->CurrentLine()) ++n;
    return n;
}

void StrokeScript::Update() {
    DrawController* c = controller_.Get();
    if (c && next_ < strokes_.size()) {
        const Stroke& s = strokes_[next_];
        // A tenth of a millisecond of allowance: frame times are floats, and a start on a frame boundary
        // must not slip to the next frame by rounding.
        if (point_ > 0 || elapsed_ + 1e-4 >= s.start) {
            if (point_ == 0) {
                // The press: the tool's draw mode and the pencil, as the tool input sets them.
                if (s.jelly)
                    c->SetJellyDrawModeMaterial();
                else
                    c->SetDefaultDrawModeMaterial();
                c->TogglePencil(true);
            }
            const engine::Vector2 p = s.points[point_++];
            c->DrawLine({p.x, p.y, 0.0f});
            if (point_ >= s.points.size()) {
                c->SetLinePhysics();
                c->TogglePencil(false);
                ++next_;
                point_ = 0;
            }
        }
    }
    elapsed_ += engine::Time::DeltaTime();
}

}  // namespace brimful
