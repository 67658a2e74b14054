/*
 * Turns JSON texts into typed records and shows them as list rows. Rooms are stored in rooms_ by
 * group, and ShowGroup binds a group's list to that storage, so InitRoomList and
 * UpdatePersonalRoom change the records first and show them afterwards. History texts are not
 * stored here: FillHistory parses them and hands the records to the list. Awake also binds the
 * entry points by name, so other code can call them without this type.
 */
#include "lobby/home/ui_builder.h"

#include <algorithm>

#include "connection/socket/queue_holders.h"
#include "lobby/home/room_list_rows.h"
#include "lobby/widgets/list_rows.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/recycled_list.h"
#include "platform/ui/selectable.h"

namespace mj {

// Reads all or nothing: the first element that fails ends the read with its zero-based index in
// the error, and the rows already read are discarded.
template <class Row>
Result<std::vector<Row>> ReadRows(std::string_view text) {
    auto tree = wire::ParseTree(text);
    if (!tree) return Error{tree.error()};
    // get_ptr gives null when the JSON value is not an array, so a wrong type becomes an error
    // result instead of an exception.
    const auto* array = tree.value().template get_ptr<const nlohmann::json::array_t*>();
    if (!array) return Error{std::string(Row::WireName()) + ": not an array"};
    std::vector<Row> rows;
    rows.reserve(array->size());
    for (std::size_t k = 0; k < array->size(); ++k) {
        auto row = wire::ParseLenient<Row>((*array)[k]);
        if (!row) return Error{"row " + std::to_string(k) + ": " + row.error()};
        rows.push_back(std::move(row).value());
    }
    return rows;
}

// The template's body is in this source file, so other files can link only against the row types
// instantiated here. A new row type needs its own line.
template Result<std::vector<RoomlistItem>> ReadRows<RoomlistItem>(std::string_view);
template Result<std::vector<HistroyItem>> ReadRows<HistroyItem>(std::string_view);
template Result<std::vector<HistroyDetailItem>> ReadRows<HistroyDetailItem>(std::string_view);

UIBuilder* UIBuilder::_instance = nullptr;

void UIBuilder::Awake() {
    if (!_instance) _instance = this;
    RegisterMethod("InitRoomList", [this] { InitRoomList(); });
    RegisterMethod("UpdatePersonalRoom", [this] { UpdatePersonalRoom(); });
    RegisterMethod("UpdatePersonalRoomLoom", [this] { UpdatePersonalRoomLoom(); });
    RegisterMethod("InitHistroyList", [this](const std::string& text) { InitHistroyList(text); });
    RegisterMethod("InitHistroyDetailList", [this](const std::string& text) { InitHistroyDetailList(text); });
    RegisterMethod("ClearHistroyRootChildren", [this] { ClearHistroyRootChildren(); });
    RegisterMethod("ClearDetailRootChildren", [this] { ClearDetailRootChildren(); });
    RegisterMethod("ResetScrollView", [this] { ResetScrollView(); });
}

void UIBuilder::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

const std::vector<RoomlistItem>& UIBuilder::Rooms(int group) const {
    static const std::vector<RoomlistItem> none;
    // An index outside 0 to 2 gets a shared empty list. A valid one gets a reference to the live
    // storage, whose contents change with later room updates.
    return group >= 0 && group < 3 ? rooms_[group] : none;
}

// Callers pass 0 to 2. A group without a content object, a list component or a row template is
// logged and skipped, and its records stay in rooms_.
void UIBuilder::ShowGroup(int group) {
    GameObject* content = group < static_cast<int>(roomNode.size()) ? roomNode[static_cast<std::size_t>(group)].get()
                                                                      : nullptr;
    RecycledList* list = content ? content->GetComponent<RecycledList>() : nullptr;
    if (!list || !roomItem.get()) {
        Log::Warning("room list: the row template or group " + std::to_string(group) + " is missing");
        return;
    }
    const bool personal = group == 2;
    Handle<UIBuilder> self(this);
    // Rows read the group's rooms at bind time, so added and deleted personal rooms show on the next layout.
    auto bind = [self, group, personal](GameObject* row, std::size_t i) {
        UIBuilder* b = self.get();
        auto* ui = row->GetComponent<RoomItem>();
        // The list can ask for an index that a deletion has just removed, or bind after this
        // component is gone; such a row is left as it was.
        if (!b || !ui || i >= b->rooms_[group].size()) return;
        const RoomlistItem& r = b->rooms_[group][i];
        ui->isPersonal = personal;
        ui->item = r;
        ui->UpdateInfo(r.roomname.value_or(""), std::to_string(r.players), std::to_string(r.users));
        if (Button* btn = ui->btn.get()) btn->SetInteractable(!personal);  // personal rows do not join
    };
    // A personal list that already has rows keeps its bind function and needs only the new count.
    // The first fill, and the other groups, go through Show, which supplies the template and the
    // bind function.
    if (list->count() > 0 && personal) {
        list->Refresh(rooms_[group].size());
    } else {
        list->Show(roomItem.get(), rooms_[group].size(), bind);
    }
}

void UIBuilder::InitRoomList() {
    // Records and rows are emptied before the text is read, so a text that fails to parse leaves
    // the three groups empty.
    for (int g = 0; g < 3; ++g) {
        rooms_[g].clear();
        if (g < static_cast<int>(roomNode.size())) ClearList(roomNode[static_cast<std::size_t>(g)].get());
    }
    auto rooms = ReadRows<RoomlistItem>(roomList);
    if (!rooms) {
        Log::Error("room list: " + rooms.error());
        return;
    }
    for (RoomlistItem& r : rooms.value()) {
        // A base coin of 1 goes to group 0 and 5 to group 1; anything else, such as 10, goes to
        // group 2. The group is worked out before the record is moved away, and rooms keep the
        // text's order within their group.
        const int group = r.basecoin == 1 ? 0 : r.basecoin == 5 ? 1 : 2;
        rooms_[group].push_back(std::move(r));
    }
    for (int g = 0; g < 3; ++g) ShowGroup(g);
}

void UIBuilder::UpdatePersonalRoom() {
    SocketMessagePersonalRoom* holder = SocketMessagePersonalRoom::_instance;
    if (!holder) return;
    std::vector<RoomlistItem>& personal = rooms_[2];
    const std::size_t before = personal.size();
    // Tracks edits apart from the size: one room deleted and another added leave the size equal,
    // yet the rows must be shown again.
    bool changed = false;
    // Takes lines until the queue is empty. A line that does not parse is consumed and ends the
    // loop, so the lines behind it wait for the next call, while changes already made are still
    // shown below.
    while (auto line = holder->messageQueue->Pop()) {
        Log::Info("当前私人场解析的数据是：" + *line);
        auto tree = wire::ParseTree(*line);
        if (!tree || !tree.value().is_object()) {
            Log::Error("personal room line does not parse");
            break;
        }
        const std::string method = wire::Method(tree.value());
        const auto name = tree.value().find("roomname");
        // A missing or non-string name becomes empty, since get<std::string>() would throw on
        // another type.
        const std::string roomname =
            name != tree.value().end() && name->is_string() ? name->get<std::string>() : std::string();
        if (method == "onRoomDelete") {
            // Removes every room with this name, not just the first. A room without a name
            // compares as empty, so a delete line without a name removes the nameless rooms.
            changed |= std::erase_if(personal, [&](const RoomlistItem& r) { return r.roomname.value_or("") == roomname; }) > 0;
        } else if (method == "onRoomAdd") {
            RoomlistItem added;
            added.roomname = roomname;
            added.players = 0;  // shown as "0/1"
            added.users = 1;
            personal.push_back(std::move(added));
            changed = true;
        }
    }
    if (changed || personal.size() != before) ShowGroup(2);
}

namespace {

void ClearChildren(const Handle<GameObject>& root) { ClearList(root.get()); }

// Row is the record type and Ui the component that shows it; the two must match through
// Ui::Init(const Row&).
template <class Row, class Ui>
void FillHistory(const std::string& jsonTxt, const Handle<GameObject>& prefab, const Handle<GameObject>& root,
                 const char* logText) {
    // The old rows go first, so a text that fails or holds no records leaves an empty list rather
    // than the previous history.
    ClearChildren(root);
    auto rows = ReadRows<Row>(jsonTxt);
    if (!rows) {
        Log::Error("history: " + rows.error());
        return;
    }
    if (rows.value().empty()) {
        Log::Error("当前玩家没有历史记录");
        return;
    }
    // Has to run before the next statement, which moves the records into the list.
    for (const Row& row : rows.value()) Log::Info(std::string(logText) + std::to_string(row.winloseI));
    if (!ShowListRows(root.get(), prefab.get(), std::move(rows).value(), [](GameObject* o, const Row& row, std::size_t) {
            if (auto* ui = o->GetComponent<Ui>()) ui->Init(row);
        })) {
        Log::Warning("history: the row template or its list is missing");
    }
}

}  // namespace

void UIBuilder::InitHistroyList(const std::string& jsonTxt) {
    FillHistory<HistroyItem, MHistroyItem>(jsonTxt, histroyItemPrefab, histroyRoot, "该历史记录输赢：");
}

void UIBuilder::InitHistroyDetailList(const std::string& jsonTxt) {
    FillHistory<HistroyDetailItem, MHistroyDetailItem>(jsonTxt, histroyDetaiPrefab, histroyDetaiRoot,
                                                        "该历史记录输赢detail：");
}

void UIBuilder::ClearHistroyRootChildren() { ClearChildren(histroyRoot); }
void UIBuilder::ClearDetailRootChildren() { ClearChildren(histroyDetaiRoot); }

void UIBuilder::ResetScrollView() {
    for (auto& node : roomNode) {
        GameObject* n = node.get();
        GameObject* parent = n ? n->parent() : nullptr;
        Log::Info(parent ? parent->name() : std::string("(none)"));
    }
}

}  // namespace mj
