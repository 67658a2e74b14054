#include "table/table_panels_view.h"

#include "table/ui_manager.h"

namespace mj {

void BuildTablePanels(GameObject* /*canvas*/, UIManager& /*manager*/, bool /*ipad*/) {}

}  // namespace mj
