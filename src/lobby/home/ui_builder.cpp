#include "lobby/home/ui_builder.h"

#include "connection/queue_holders.h"
#include "lobby/home/room_list_rows.h"
#include "lobby/widgets/list_rows.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace mj {

template <class Row>
Result<std::vector<Row>> ReadRows(std::string_view text) {
    auto tree = wire::ParseTree(text);
    if (!tree) return Error{tree.error()};
    const auto* array = tree.value().template get_ptr<const nlohmann::json::array_t*>();
    if (!array) return Error{std::string(Row::WireName()) + ": not an array"};
    std::vector<Row> rows;
    if (array->size() > kMaxListRows) {
        Log::Warning(std::string(Row::WireName()) + ": " + std::to_string(array->size()) + " rows, the first " +
                     std::to_string(kMaxListRows) + " shown, the rest dropped");
    }
    for (std::size_t k = 0; k < array->size() && k < kMaxListRows; ++k) {
        auto row = wire::ParseLenient<Row>((*array)[k]);
        if (!row) return Error{"row " + std::to_string(k) + ": " + row.error()};
        rows.push_back(std::move(row).value());
    }
    return rows;
}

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

GameObject* UIBuilder::AddRoomRow(int group) {
    GameObject* prefab = roomItem.get();
    if (group < 0 || group >= static_cast<int>(roomNode.size())) {
        Log::Warning("room list: no group " + std::to_string(group));
        return nullptr;
    }
    GameObject* parent = roomNode[static_cast<std::size_t>(group)].get();
    if (!prefab || !parent) {
        Log::Warning("room list: the row template or its group is missing");
        return nullptr;
    }
    GameObject* row = Instantiate(prefab, parent);
    row->SetLocalScale(1.0f);
    row->SetLocalPosition({0, 0, 0});
    row->SetActive(true);
    currentRoomList.emplace_back(row);
    return row;
}

void UIBuilder::InitRoomList() {
    for (auto& row : currentRoomList) {
        if (GameObject* o = row.get()) Destroy(o);
    }
    currentRoomList.clear();
    auto rooms = ReadRows<RoomlistItem>(roomList);
    if (!rooms) {
        Log::Error("room list: " + rooms.error());
        return;
    }
    for (const RoomlistItem& r : rooms.value()) {
        const int group = r.basecoin == 1 ? 0 : r.basecoin == 5 ? 1 : 2;
        GameObject* row = AddRoomRow(group);
        if (!row) continue;
        auto* ui = row->GetComponent<RoomItem>();
        if (!ui) continue;
        ui->isPersonal = group == 2;
        ui->item = r;
        ui->UpdateInfo(r.roomname.value_or(""), std::to_string(r.players), std::to_string(r.users));
        if (Button* b = ui->btn.get()) b->SetInteractable(!ui->isPersonal);  // personal rows do not join
    }
}

void UIBuilder::UpdatePersonalRoom() {
    SocketMessagePersonalRoom* holder = SocketMessagePersonalRoom::_instance;
    if (!holder) return;
    while (auto line = holder->messageQueue->Pop()) {
        Log::Info("当前私人场解析的数据是：" + *line);
        auto tree = wire::ParseTree(*line);
        if (!tree || !tree.value().is_object()) {
            Log::Error("personal room line does not parse");
            return;
        }
        const std::string method = wire::Method(tree.value());
        const auto name = tree.value().find("roomname");
        const std::string roomname =
            name != tree.value().end() && name->is_string() ? name->get<std::string>() : std::string();
        if (method == "onRoomDelete") {
            GameObject* personal = roomNode.size() > 2 ? roomNode[2].get() : nullptr;
            if (!personal) continue;
            for (GameObject* row : personal->Children()) {
                auto* ui = row->GetComponent<RoomItem>();
                const Text* shown = ui ? ui->roomName.get() : nullptr;
                if (shown && shown->text() == roomname) Destroy(row);
            }
        } else if (method == "onRoomAdd") {
            GameObject* row = AddRoomRow(2);
            if (!row) continue;
            if (auto* ui = row->GetComponent<RoomItem>()) {
                ui->isPersonal = true;
                ui->item.roomname = roomname;
                ui->UpdateInfo(roomname, "0", "1");
                if (Button* b = ui->btn.get()) b->SetInteractable(false);
            }
        }
    }
}

namespace {

void ClearChildren(const Handle<GameObject>& root) {
    if (GameObject* r = root.get()) {
        for (GameObject* c : r->Children()) Destroy(c);
    }
}

template <class Row, class Ui>
void FillHistory(const std::string& jsonTxt, const Handle<GameObject>& prefab, const Handle<GameObject>& root,
                 const char* logText) {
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
    GameObject* p = prefab.get();
    GameObject* r = root.get();
    if (!p || !r) return;
    for (const Row& row : rows.value()) {
        GameObject* o = Instantiate(p, r);
        o->SetLocalPosition({0, 0, 0});
        o->SetLocalScale(1.0f);
        o->SetActive(true);
        if (auto* ui = o->GetComponent<Ui>()) ui->Init(row);
        Log::Info(std::string(logText) + std::to_string(row.winloseI));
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
