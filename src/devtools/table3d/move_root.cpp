#include "devtools/table3d/move_root.h"
