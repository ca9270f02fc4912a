#pragma once

#include <memory>
#include <string_view>

namespace engine {
class GameObject;
struct SplineShapeProfile;
}  // namespace engine

namespace brimful {

// The pipe's item template "Items/PipeMix": the PipeMix with its body (a spline drawn with the pipe
// profile and a solid collider generated from it), the outlet "Out" just past the body's end at the
// pipe's origin, pouring along the pipe's local x axis (so a body authored towards the origin pours
// straight on out of its end), the tinted cap on the outlet, and the pouring sound.
class PipeMixTemplate {
public:
    // The resource path of the template.
    static constexpr std::string_view Path = "Items/PipeMix";
    // Width of the drawn body, and the thickness on each side of its collider.
    static constexpr float BodyWidth = 0.4f;
    static constexpr float BodyRadius = 0.2f;
    // How far past the body's end (the pipe's origin) the outlet lies, so drops start clear of the body.
    static constexpr float OutletDistance = 0.4f;
    // Names of the pictures (Art/ of the streaming assets) and of the sound (Sounds/).
    static constexpr std::string_view BodyPicture = "pipe";
    static constexpr std::string_view CapPicture = "cap";
    static constexpr std::string_view PourSound = "pour";

    // Registers the template (replacing an earlier one, such as a stand-in).
    static void Register();
    // Builds a pipe onto a fresh object (what the template does).
    static void Build(engine::GameObject& root);
    // The body profile, made on first use and shared by every pipe.
    static std::shared_ptr<engine::SplineShapeProfile> Profile();
};

}  // namespace brimful
