// RecordingProgressImage: empties the recording progress ring whenever its object is hidden.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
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
