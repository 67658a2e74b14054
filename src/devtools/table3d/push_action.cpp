#include "devtools/table3d/push_action.h"
