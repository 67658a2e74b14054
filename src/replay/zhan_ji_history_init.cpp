/*
 * Downloads and shows two linked lists of past games: the player's circles and the games inside
 * one circle. ZhanJiHistoryInit loads the circles when enabled and binds them to the reused rows
 * of a RecycledList. A click on a row goes through History_InitUI back to ZhanJiHistoryInit, which
 * opens the detail view and has HistoryPanelInit load that circle's games. Both loaders raise a
 * generation_ counter at each start and drop answers that belong to an earlier one. Because row
 * objects are reused, binding has to overwrite whatever the row showed before.
 */
#include "replay/zhan_ji_history_init.h"

#include <algorithm>

#include "lobby/widgets/list_rows.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "platform/ui/recycled_list.h"
#include "platform/net/url.h"
#include "platform/data/wire.h"
#include "replay/play_back_btn.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "table/base/tile_util.h"

namespace mj {
namespace {

// A list answer's GET: too large an answer fails at the cap and says so on the list.
std::shared_ptr<HttpRequest> GetList(const std::string& url) { return HttpClient::GetAsync(url, ListAnswerOptions()); }

// True (with the panel's notice and a log line) when the answer failed at the cap.
bool SaidTooLarge(const HttpRequest& request, GameObject* holder) {
    if (!TooLargeAnswer(request.error())) return false;
    Log::Error("list answer too large to keep: " + request.error());
    if (auto* list = holder ? holder->GetComponent<RecycledList>() : nullptr) list->SetNotice(kListTooLargeText);
    return true;
}

void SetChildText(GameObject* row, const std::string& child, const std::string& text) {
    if (GameObject* c = tiles::ChildNamed(row, child)) {
        // A Text on the named child itself wins; otherwise the first one below it is used,
        // inactive ones included. A row without that child is left as it is.
        if (Text* t = c->GetComponent<Text>()) {
            t->SetText(text);
        } else if (Text* inner = c->GetComponentInChildren<Text>(true)) {
            inner->SetText(text);
        }
    }
}

}  // namespace

// ---- ZhanJiHistoryInit ----

void ZhanJiHistoryInit::Awake() {
    if (!_instance) _instance = this;
}

void ZhanJiHistoryInit::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

// Compares uid with the comma-separated ids of the setting. For "12,abc,7" and uid 7, "abc" is
// skipped as no number and 7 matches. A uid of 0 or below never matches, even if the setting lists
// it.
bool ZhanJiHistoryInit::IsPrivileged(int uid) {
    for (const auto& id : tiles::Split(Settings::GetString("records.privilegedUids"), ',', false)) {
        if (auto v = tiles::ParseInt(id); v && *v == uid && uid > 0) return true;
    }
    return false;
}

// The old rows and the data behind them go at once, so the list stays empty while the new answer
// is loading or if it fails.
void ZhanJiHistoryInit::OnEnable() {
    ClearList(Scroll_Content.get());
    circles_.clear();
    typed_.clear();
    StartCoroutine(LoadCircles(++generation_));
}

Task ZhanJiHistoryInit::LoadCircles(int generation) {
    const std::string base = ConstInfo::zhanjiUrl() + std::to_string(OnlineGameInfo::uid.load());
    // Logged without the token, which is appended just for the request itself.
    Log::Info("战绩地址：" + base);
    auto request = GetList(base + "&tk=" + PercentEncode(OnlineGameInfo::token.get()));
    co_await request->Wait();
    if (generation != generation_) co_return;  // the panel was reopened meanwhile
    if (!request->ok()) {
        Log::Error("战绩错误信息：" + request->error());
        SaidTooLarge(*request, Scroll_Content.get());
        co_return;
    }
    // An empty body means no games were found, and it is kept apart from an answer that cannot be
    // parsed.
    if (request->text().empty()) {
        Log::Info("没有下载到对战信息");
        co_return;
    }
    Log::Info("下载战绩信息：" + request->text().substr(0, 200));
    auto circles = wire::ParseLenientArray<Histroy_Item>(request->text());
    if (!circles) {
        Log::Warning(circles.error());
        co_return;
    }
    GameObject* prefab = Histroy_Prefab.get();
    auto* list = Scroll_Content.get() ? Scroll_Content->GetComponent<RecycledList>() : nullptr;
    if (!prefab || !list) co_return;
    // Both vectors are filled before Show, because BindRow reads them by entry as soon as a row is
    // bound. They keep the same length, one typed text per circle.
    circles_ = std::move(circles).value();
    typed_.assign(circles_.size(), std::string());
    const bool privileged = IsPrivileged(OnlineGameInfo::uid.load());
    // The list keeps the callback and may call it after this panel is gone. A Handle then gives
    // null, where a captured this would dangle.
    Handle<ZhanJiHistoryInit> self(this);
    list->Show(prefab, circles_.size(), [self, privileged](GameObject* row, std::size_t entry) {
        if (ZhanJiHistoryInit* z = self.get()) z->BindRow(row, entry, privileged);
    });
}

void ZhanJiHistoryInit::BindRow(GameObject* row, std::size_t entry, bool privileged) {
    // OnEnable empties circles_ while a new answer loads, so an entry bound from an older list
    // could lie outside it.
    if (entry >= circles_.size()) return;
    const Histroy_Item& circle = circles_[entry];
    if (auto* ui = row->GetComponent<History_InitUI>()) ui->History_UI(circle);
    auto* btn = row->GetComponent<PlayBackBtn>();
    if (btn) btn->info = circle;
    if (privileged) {
        std::vector<GameObject*> kids = row->Children();
        // These children are picked by position, so reordering the row prefab changes what gets
        // shown. A prefab with fewer children just skips them.
        for (std::size_t k : {std::size_t{4}, std::size_t{5}}) {
            if (k < kids.size()) kids[k]->SetActive(true);
        }
    }
    InputField* field = btn ? btn->input.get() : nullptr;
    if (!field) return;
    // Restores what was typed for this circle, since the row object may have shown another one
    // before. Setting it silently matters: a notification would run the listener below, which
    // stores text as if the player had typed it.
    field->SetTextWithoutNotify(typed_[entry]);
    std::erase_if(watched_, [](const Handle<InputField>& w) { return !w.get(); });  // rows of older answers
    // A field gets one listener for its lifetime. Without this check each rebinding while
    // scrolling would add another.
    bool watched = false;
    for (const auto& w : watched_) watched |= w.get() == field;
    if (watched) return;
    watched_.emplace_back(field);
    // The edit goes to whichever circle the row object shows when it is made.
    Handle<ZhanJiHistoryInit> self(this);
    Handle<GameObject> rowHandle(row);
    Handle<GameObject> holder = Scroll_Content;
    field->onValueChanged.AddListener([self, rowHandle, holder](const std::string& text) {
        ZhanJiHistoryInit* z = self.get();
        GameObject* content = holder.get();
        auto* list = content ? content->GetComponent<RecycledList>() : nullptr;
        if (!z || !list) return;
        // Asks the list for the row's present entry instead of capturing one: if a row bound to
        // entry 2 is later reused for entry 9, the edit is stored in typed_[9]. The bound check
        // drops edits made while typed_ is empty.
        const std::size_t e = list->EntryOf(rowHandle.get());
        if (e < z->typed_.size()) z->typed_[e] = text;
    });
}

void ZhanJiHistoryInit::GetHistoryCircleDetail(const std::string& games) {
    // Made active before _instance is read, because HistoryPanelInit sets that pointer in its
    // Awake.
    if (GameObject* v = HistoryDetailView.get()) v->SetActive(true);
    // Keeps the part before the first '=': "123=456" gives "123". Without a '=' find returns npos
    // and the whole text is used.
    std::string first = games.substr(0, games.find('='));
    if (HistoryPanelInit* list = HistoryPanelInit::_instance) list->InitUI(first);
}

void ZhanJiHistoryInit::GetHistoryDetail() {
    if (GameObject* v = HistoryDetailView.get()) v->SetActive(true);
    // The empty text makes LoadGames send its request with a blank "game" value.
    if (HistoryPanelInit* list = HistoryPanelInit::_instance) list->InitUI("");
}

// ---- History_InitUI ----

void History_InitUI::Awake() {
    RegisterMethod("ShowHistoryDetail", [this] { ShowHistoryDetail(); });
}

void History_InitUI::History_UI(const Histroy_Item& item) {
    // A circle without results counts as zero players, so the loop below blanks each place instead
    // of reading a missing list.
    const std::size_t players = item.resultC ? item.resultC->size() : 0;
    for (std::size_t i = 0; i < Players.size(); ++i) {
        Text* t = Players[i].get();
        if (!t) continue;
        t->SetSupportRichText(false);
        if (i < players) {
            const HistoryPeople& p = (*item.resultC)[i];
            t->SetText(p.nick.value_or("") + "\n" + std::to_string(p.sum));
        } else {
            t->SetText("");  // a place a circle shown before may have filled
        }
    }
    if (Text* t = gameTime.get()) t->SetText(item.dateT.value_or(""));
    // Kept for a later click: ShowHistoryDetail passes this text on, so a reused row must get the
    // value of its new circle here.
    circles = item.gamecodesC.value_or("");
}

void History_InitUI::ShowHistoryDetail() {
    Log::Info("点击事件！！！！！！！！！");
    if (ZhanJiHistoryInit* list = ZhanJiHistoryInit::_instance) list->GetHistoryCircleDetail(circles);
}

// ---- HistoryPanelInit ----

void HistoryPanelInit::Awake() {
    if (!_instance) _instance = this;
}

void HistoryPanelInit::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

// Wraps an index outside the five names, negative ones included. In C++ -1 % 5 is -1, so adding 5
// and taking the remainder again gives 4, the last name; 7 gives 2.
std::string HistoryPanelInit::Lin(const std::array<std::string, 5>& names, int lin) {
    return names[static_cast<std::size_t>(((lin % 5) + 5) % 5)];
}

// The same wrap over four names: -1 gives 3 and 5 gives 1.
std::string HistoryPanelInit::Dir(const std::array<std::string, 4>& names, int dir) {
    return names[static_cast<std::size_t>(((dir % 4) + 4) % 4)];
}

void HistoryPanelInit::InitUI(const std::string& games) {
    ClearList(layoutRoot.get());
    // Set before the coroutine starts, because LoadGames reads gamenos from the member when it
    // builds the address.
    gamenos = games;
    StartCoroutine(LoadGames(++generation_));
}

Task HistoryPanelInit::LoadGames(int generation) {
    const std::string base = ConstInfo::zhanjiDetailUrl() + "?id=" + std::to_string(OnlineGameInfo::uid.load()) +
                             "&game=" + PercentEncode(gamenos);
    Log::Info(base);
    auto request = GetList(base + "&tk=" + PercentEncode(OnlineGameInfo::token.get()));
    co_await request->Wait();
    // The counter must be checked before the answer is used: opening circle B while A is loading
    // would otherwise fill B's list with A's games.
    if (generation != generation_) co_return;  // rebuilt for another circle meanwhile
    if (!request->ok()) {
        Log::Error(request->error());
        SaidTooLarge(*request, layoutRoot.get());
        co_return;
    }
    if (request->text().empty()) co_return;
    Log::Info("下载到对战信息：" + request->text().substr(0, 200));
    auto games = wire::ParseLenientArray<HistoryItem2>(request->text());
    if (!games) {
        Log::Warning(games.error());
        co_return;
    }
    Log::Info("HistoryItem  LENGTH:" + std::to_string(games.value().size()));
    // The list sizes the content to its rows, itemWith apart, as wide as its view.
    GameObject* prefab = uiItemPrefab.get();
    if (!prefab) co_return;
    if (auto* list = layoutRoot.get() ? layoutRoot->GetComponent<RecycledList>() : nullptr) {
        // itemWith is the distance from one row's top to the next, so the gap is what remains
        // after the row height: 120 with rows of 100 gives 20. If rows are taller than itemWith,
        // the gap is 0 rather than an overlap. It is set before the rows are shown below.
        list->spacing = std::max(0.0f, itemWith - list->cell.y);
    }
    Handle<HistoryPanelInit> self(this);
    // The parsed games are moved into the list, so games must not be read after this call. The row
    // callback gets each game from there and needs the panel just for its name tables.
    ShowListRows(layoutRoot.get(), prefab, std::move(games).value(),
                 [self](GameObject* row, const HistoryItem2& game, std::size_t) {
                     HistoryPanelInit* panel = self.get();
                     if (!panel) return;
                     row->SetName(game.gameno.value_or(""));
                     SetChildText(row, "fang", game.room.value_or(""));
                     SetChildText(row, "ju", game.gameno.value_or(""));
                     SetChildText(row, "lin", Lin(panel->lins, game.lin));
                     SetChildText(row, "pos", Dir(panel->dirs, game.dir));
                     SetChildText(row, "score", std::to_string(game.score));
                 });
}

}  // namespace mj
