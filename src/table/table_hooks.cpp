/*
 * Empties the pauseOtherAudio hook, so a test starts without an earlier handler.
 */
#include "table/table_hooks.h"

namespace mj {

void TableHooks::ResetForTests() {
    pauseOtherAudio.Clear();
}

}  // namespace mj
