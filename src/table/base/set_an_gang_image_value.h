// SetAnGangImageValue: shows a concealed-kong candidate's tile on a choice button.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"

namespace mj {

class SetAnGangImageValue : public Component {
public:
    std::vector<Handle<Image>> childern;  // every picture of the button

    // Every picture gets the face of tile code text `val`.
    void SetChildrenValue(const std::string& val);
};

}  // namespace mj
