#include "devtools/push_action.h"
