#include "devtools/move_root.h"
