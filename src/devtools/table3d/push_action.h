// PushAction: a placeholder of the 3D table for the claim animations; it has no behaviour yet.
#pragma once

#include "platform/core/component.h"

namespace mj {

class PushAction : public Component {};

}  // namespace mj
