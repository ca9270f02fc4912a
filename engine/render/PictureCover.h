#pragma once

namespace engine {

class RenderDevice;

// Something drawn over the cameras' picture after them (the user interface) that can tell, before the
// cameras draw, whether it will hide every pixel of the picture under opaque pixels of its own that do
// not depend on what lies below. The render system then leaves out the cameras that draw into the
// picture: what they would draw could not be seen.
class PictureCover {
public:
    virtual ~PictureCover() = default;
    // Whether what it draws this frame hides the whole of the device's current target (the picture).
    virtual bool HidesPicture(RenderDevice& device) = 0;
};

}  // namespace engine
