/*
 * Builds the angle up from frame time and overwrites the object's local rotation with it each
 * update.
 */
#include "tools/sample/Spinner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace sample {

void Spinner::Update() {
    angle_ += degreesPerSecond_ * engine::Time::DeltaTime();
    transform()->SetLocalRotation(engine::Quaternion::FromZ(angle_));
}

}  // namespace sample
