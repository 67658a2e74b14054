/*
 * Logs one line on destruction, without saving anything itself, and forwards the time text from
 * MenuUIManager.
 */
#include "connection/signin/save_cookie.h"

#include "connection/startup/menu_ui_manager.h"
#include "platform/core/log.h"

namespace mj {

void SaveCookie::OnDestroy() { Log::Info("<color=red>save cookies</color>"); }

std::string SaveCookie::TimeStamp() { return MenuUIManager::TimeStamp(); }

}  // namespace mj
