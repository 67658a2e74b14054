// The lobby's and the records' lists: every row an answer holds is kept, only the rows in view are built.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/net/http_client.h"
#include "platform/ui/recycled_list.h"

namespace mj {

// A list answer longer than this is not read (100,000 rooms with every key
// are about 15 MB; reading an answer takes about 12 times its size); its
// panel shows kListTooLargeText.
inline constexpr std::size_t kListAnswerMaxBytes = std::size_t{16} << 20;
inline constexpr const char* kListTooLargeText = "列表过长，无法显示";

// The options of a list servlet's GET.
inline HttpOptions ListAnswerOptions() {
    HttpOptions options;
    options.maxBodyBytes = kListAnswerMaxBytes;
    return options;
}

// True for the error of an answer cut at its size cap.
inline bool TooLargeAnswer(const std::string& error) { return error.rfind("response larger than", 0) == 0; }

// The list component of a list's content object, or null.
inline RecycledList* ListOf(const Handle<GameObject>& content) {
    GameObject* c = content.get();
    return c ? c->GetComponent<RecycledList>() : nullptr;
}

// Empties a list: its row objects go, its notice is hidden. A content
// without a list component loses its children.
inline void ClearList(GameObject* content) {
    if (!content) return;
    if (auto* list = content->GetComponent<RecycledList>()) {
        list->Clear();
        return;
    }
    for (GameObject* row : content->Children()) Destroy(row);
}

// Shows `rows` in the list of `content` as copies of `prefab`; a row object
// coming into view for entry i is filled by fill(row, rows[i], i). The list
// keeps the rows. False when the content has no list or the template is missing.
template <class Row, class Fill>
bool ShowListRows(GameObject* content, GameObject* prefab, std::vector<Row> rows, Fill fill) {
    RecycledList* list = content ? content->GetComponent<RecycledList>() : nullptr;
    if (!list || !prefab) return false;
    auto kept = std::make_shared<const std::vector<Row>>(std::move(rows));
    const std::size_t n = kept->size();
    list->Show(prefab, n, [kept, fill](GameObject* row, std::size_t i) {
        if (i < kept->size()) fill(row, (*kept)[i], i);
    });
    return true;
}

}  // namespace mj
