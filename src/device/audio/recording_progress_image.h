// RecordingProgressImage: empties the recording progress ring whenever its object is hidden.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"

namespace mj {

class RecordingProgressImage : public Component {
public:
    Handle<Image> image;  // the progress ring

    void OnDisable() override {
        if (Image* ring = image.get()) ring->SetFillAmount(0);
    }
};

}  // namespace mj
