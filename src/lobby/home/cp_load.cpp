/*
 * Fetches one text page on request and shows it in both texts, which keep their content when no
 * body arrives.
 */
#include "lobby/home/cp_load.h"

#include "lobby/widgets/text_page.h"
#include "shared/const_info.h"

namespace mj {

void CPload::Awake() {
    RegisterMethod("DownLoadInfo", [this] { StartCoroutine(DownLoadInfo()); });
}

Task CPload::DownLoadInfo() {
    std::optional<std::string> body;
    co_await FetchTextPage(ConstInfo::cpUrl.get(), body);
    if (!body) co_return;
    for (Text* t : {m_cp_1.get(), m_cp_2.get()}) {
        if (!t) continue;
        // Rich text goes off first so that markup in the body shows as plain characters.
        t->SetSupportRichText(false);
        t->SetText(*body);
    }
}

}  // namespace mj
