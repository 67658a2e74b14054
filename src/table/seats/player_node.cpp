/*
 * Lays, sorts, marks and clears the tiles of one table seat, and shows its badges, chat bubbles
 * and voice clips. Each seat joins a shared list in Awake, through which the static lookups and
 * the voice hook find it; Start then saves the root positions, resolves the components on the same
 * object and clears the seat. A tile's object name carries its code, and sorting, removal and the
 * ready marks rely on that. Voice clips share one lock across all seats,
 * SocketAudioChatQueue::locked, while voiceToken_ records which seat holds it.
 */
#include "table/seats/player_node.h"

#include <algorithm>

#include "connection/socket/hooks.h"
#include "connection/socket/queue_holders.h"
#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/audio/audio_download.h"
#include "platform/audio/sound_length.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/ui/animator.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout.h"
#include "platform/net/url.h"
#include "platform/data/wire.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "table/base/table_hooks.h"
#include "table/base/tap_majiang_2d.h"
#include "table/base/tile_util.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"
#include "table/seats/player_ui_item.h"

namespace mj {

namespace {

// Every live seat, in the order they woke.
std::vector<PlayerNode*>& LiveSeats() {
    // Built on first use, so a seat can register without depending on the order in which static
    // objects are set up.
    static std::vector<PlayerNode*> seats;
    return seats;
}

// Returns how many live seats carry this uid, counting a seat even when its Talk drops or refuses
// the clip. Uid 0 marks an empty seat and would otherwise match all of those. The seats are copied
// into handles first, so the loop does not depend on the live list staying unchanged while Talk
// runs.
int TalkToSeats(int uid, const std::string& val) {
    if (uid == 0) return 0;
    int matched = 0;
    std::vector<Handle<PlayerNode>> seats;
    for (PlayerNode* s : LiveSeats()) seats.emplace_back(s);
    for (auto& h : seats) {
        PlayerNode* seat = h.get();
        if (!seat || seat->uid != uid) continue;
        ++matched;
        seat->Talk(val);
    }
    return matched;
}

// Releases the lock at most once per token. Both OnDestroy and the playback guard call this;
// whichever comes second finds the flag false and leaves the lock alone, which by then may belong
// to another seat's clip.
void ReleaseToken(const std::shared_ptr<bool>& token) {
    if (token && *token) {
        *token = false;
        SocketAudioChatQueue::locked = false;
    }
}

// Releases the voice lock and hides the "speaking" mark however the playback ends.
struct VoiceGuard {
    // Shared ownership keeps the flag valid even when the seat is destroyed before the playback
    // task ends.
    std::shared_ptr<bool> token;
    Handle<GameObject> talkUI;
    ~VoiceGuard() {
        if (GameObject* mark = talkUI.get()) mark->SetActive(false);
        ReleaseToken(token);
    }
};

void Tint(GameObject* tile, Color c) {
    for (Image* image : tile->GetComponentsInChildren<Image>(true)) image->SetColor(c);
}

void SetPlayable(GameObject* tile, bool on) {
    if (auto* tap = tile->GetComponent<TapMajiang_2D>()) tap->SetEnabled(on);
    if (auto* trigger = tile->GetComponent<EventTrigger>()) trigger->SetEnabled(on);
}

}  // namespace

void PlayerNode::Awake() {
    LiveSeats().push_back(this);
    // The first seat to wake installs the voice hook, and OnDestroy clears it when the last seat
    // leaves the list.
    if (LiveSeats().size() == 1) ConnectionHooks::tableSeatTalk.Set(TalkToSeats);
}

void PlayerNode::Start() {
    // Has to come before anything moves the roots, since ResetAllRootPosition returns them to what
    // is saved here.
    SaveOldPosition();
    AudioSource* source = gameObject()->GetComponent<AudioSource>();
    if (!source) {
        source = gameObject()->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
    }
    maudio = Handle<AudioSource>(source);
    outBone = Handle<PlayerOutBone>(GetComponent<PlayerOutBone>());
    fetchCard = Handle<PlayerFetchCard>(GetComponent<PlayerFetchCard>());
    pgCard = Handle<PlayerPG>(GetComponent<PlayerPG>());
    result = Handle<PlayerResult>(GetComponent<PlayerResult>());
    showhu = Handle<PlayerShowHu>(GetComponent<PlayerShowHu>());
    // Comes last because it reaches the result and meld components through the handles set just
    // above.
    ClearAllCard();
}

void PlayerNode::OnDestroy() {
    // A seat destroyed during its clip gives the lock back here; while the lock stays set, Talk
    // drops every clip for every seat.
    ReleaseToken(voiceToken_.value);
    auto& seats = LiveSeats();
    std::erase(seats, this);
    if (seats.empty()) ConnectionHooks::tableSeatTalk.Clear();
}

// The result has four entries, so callers can index it by display place but must check for null.
// If two live seats share a name, the one that woke first is taken.
std::vector<PlayerNode*> PlayerNode::SeatsInDisplayOrder() {
    std::vector<PlayerNode*> out(4, nullptr);
    for (PlayerNode* seat : LiveSeats()) {
        if (seat->IsDestroyed() || !seat->gameObject()) continue;
        for (int i = 0; i < 4; ++i) {
            if (!out[i] && seat->gameObject()->name() == kSeatPrefix + std::to_string(i)) out[i] = seat;
        }
    }
    return out;
}

// Falls back to all live seats when there is no parent, or when none of the four named siblings
// has a PlayerNode. One match is enough to stay with the siblings, and the missing places are then
// null.
std::vector<PlayerNode*> PlayerNode::SeatsBeside(const GameObject* seat) {
    const GameObject* table = seat ? seat->parent() : nullptr;
    if (!table) return SeatsInDisplayOrder();
    std::vector<PlayerNode*> out(4, nullptr);
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        GameObject* o = tiles::ChildNamed(table, kSeatPrefix + std::to_string(i));
        if (o && !o->IsDestroyed()) out[i] = o->GetComponent<PlayerNode>();
        any = any || out[i];
    }
    return any ? out : SeatsInDisplayOrder();
}

// If several seats have the same pos, the one with the lowest display index is returned.
PlayerNode* PlayerNode::SeatOfPos(int pos) {
    for (PlayerNode* seat : SeatsInDisplayOrder()) {
        if (seat && seat->pos == pos) return seat;
    }
    return nullptr;
}

PlayerUIItem* PlayerNode::plate() const {
    GameObject* root = tiles::ChildNamed(gameObject(), "ui_root");
    if (!root) return nullptr;
    for (PlayerUIItem* item : root->GetComponentsInChildren<PlayerUIItem>(true)) {
        if (!item->IsDestroyed() && item->gameObject() && !item->gameObject()->IsDestroyed()) return item;
    }
    return nullptr;
}

GameObject* PlayerNode::NewHandTile(const std::string& code) {
    return tiles::Make(handCardPrefab.get(), handCardRoot.get(), code);
}

void PlayerNode::InitHandCard() {
    if (!plate()) return;
    // An "=" means the deal carries real codes; without one the tiles are laid face down and only
    // their number matters. This method does not clear the seat, so the row has to be empty
    // beforehand.
    if (bones.find('=') != std::string::npos) {
        tiles::SetRowLayout(handCardRoot.get(), true);
        std::size_t dealt = 0;
        const std::vector<std::string> codes = tiles::Codes(bones, tiles::kMaxHandTiles, "deal", &dealt);
        // Only a deal of exactly 14 holds the drawn tile; a longer one deals its first 13.
        if (dealt == tiles::kMaxHandTiles) {
            if (!OnlineGameInfo::anbone.get().empty()) TableHooks::startShowGang.CallIfSet();
            for (int i = 0; i < 13; ++i) NewHandTile(codes[i]);
            tiles::Make(handCardPrefab.get(), fetchRoot.get(), codes[13]);
        } else {
            const std::size_t n = std::min<std::size_t>(codes.size(), 13);
            for (std::size_t i = 0; i < n; ++i) NewHandTile(codes[i]);
        }
        StartCoroutine(DelaySort());
        return;
    }
    // Face down, the dealer gets 14 tiles and the other seats 13, all in the hand row; the
    // drawn-tile slot is not used here.
    const int n = index == OnlineGameInfo::zjidx ? 14 : 13;
    for (int i = 0; i < n; ++i) NewHandTile({});
}

// Sorts one second after the deal. With autoOut on, it then sends the first tile of the row as the
// discard, which after sorting is the lowest code. Nothing is sent if the row is empty, the name
// is not a number or there is no TestLoom.
Task PlayerNode::DelaySort() {
    co_await WaitForSeconds(kSortDelay);
    SortCard();
    if (!ConstInfo::autoOut) co_return;
    GameObject* first = tiles::FirstChild(handCardRoot.get());
    if (!first) co_return;
    auto code = tiles::ParseInt(first->name());
    if (!code || !TestLoom::_instance) co_return;
    responeUserOutBone out;
    out.boneVal = *code;
    TestLoom::_instance->SocketSendMessage(wire::Line(out));
}

// Reads every code before moving a tile, so one name that is not a number leaves the whole row
// untouched instead of half sorted.
void PlayerNode::SortCard() {
    GameObject* row = handCardRoot.get();
    if (!row) return;
    std::vector<std::pair<int, GameObject*>> keyed;
    for (GameObject* c : row->Children()) {
        auto code = tiles::ParseInt(c->name());
        if (!code) return;  // a face-down row keeps its order
        keyed.emplace_back(*code, c);
    }
    // Codes compare as numbers: 12, 3, 7 becomes 3, 7, 12, whereas comparing text would put 12
    // first. Equal codes keep their present order.
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) keyed[i].second->SetSiblingIndex(static_cast<int>(i));
}

// Unlike InitHandCard, this clears the seat itself, so it can replace a hand that is already laid.
// The tiles go down in message order and are sorted 0.04 s later.
void PlayerNode::InitHandCardImmediate(const std::string& handBones) {
    ClearAllCard();
    // A restored hand starts a turn: a discard held before it may be sent again.
    TapMajiang_2D::NewTurn();
    for (const std::string& code : tiles::Codes(handBones, tiles::kMaxHandTiles, "restored hand")) NewHandTile(code);
    Invoke("SortCard", kReloginSortDelay, [this] { SortCard(); });
}

void PlayerNode::InitCardOther(int len) {
    ClearAllCard();
    // The seat has already been cleared, so a count out of range leaves it empty rather than
    // showing the old tiles.
    if (len < 0 || len > static_cast<int>(tiles::kMaxHandTiles)) {
        Log::Warning("hand count out of range: " + std::to_string(len));
        return;
    }
    for (int i = 0; i < len; ++i) NewHandTile({});
}

// Removes one tile whose name equals destoryCardStr, which the caller has to set first. The
// drawn-tile slot is searched before the row, so when the drawn tile equals one in the hand, the
// drawn one goes and the row stays complete.
void PlayerNode::DestroyHandCard() {
    GameObject* slot = nullptr;
    if (PlayerFetchCard* fc = fetchCard.get()) slot = fc->fetchRoot.get();
    if (!slot) slot = fetchRoot.get();
    GameObject* tile = tiles::ChildNamed(slot, destoryCardStr);
    if (!tile) tile = tiles::ChildNamed(handCardRoot.get(), destoryCardStr);
    if (tile) DestroyImmediate(tile);
}

// Face-down tiles carry no code to look for, so a random one is removed. The empty-row check has
// to come first, as there would be no child to pick.
void PlayerNode::DestroyHandCardOther() {
    GameObject* row = handCardRoot.get();
    if (!row || row->childCount() == 0) return;
    DestroyImmediate(row->GetChild(Random::Range(0, row->childCount())));
}

void PlayerNode::PlayOutCard() {
    if (PlayerOutBone* ob = outBone.get()) ob->OutCard();
}

// Dims and locks the whole row, then restores at most one tile, the one named by the final code,
// and moves it to the end. A null pointer means that no tile stays playable. With two tiles of the
// same code, only the one ChildNamed returns is lit.
void PlayerNode::TingTiles(const std::string* final) {
    GameObject* row = handCardRoot.get();
    if (!row) return;
    for (GameObject* tile : row->Children()) {
        Tint(tile, {0.5f, 0.5f, 0.5f, 1});
        SetPlayable(tile, false);
    }
    if (!final) return;
    if (GameObject* tile = tiles::ChildNamed(row, *final)) {
        Tint(tile, {1, 1, 1, 1});
        SetPlayable(tile, true);
        tile->SetAsLastSibling();
    }
}

void PlayerNode::Ting() { TingTiles(nullptr); }

void PlayerNode::Ting(const std::string& final) { TingTiles(&final); }

void PlayerNode::ReloginTing() {
    Handle<PlayerNode> self(this);
    // The handle is a parameter, not a capture: a coroutine copies its parameters into its own
    // frame, while captures stay in the lambda object, which is gone before the next frame.
    StartCoroutine([](Handle<PlayerNode> seat) -> Task {
        co_await NextFrame();
        if (PlayerNode* s = seat.get()) s->Ting();
    }(self));
}

void PlayerNode::ReloginTing(const std::string& final) {
    Handle<PlayerNode> self(this);
    // The code is taken by value because the caller's string may no longer exist when the
    // coroutine resumes.
    StartCoroutine([](Handle<PlayerNode> seat, std::string code) -> Task {
        co_await NextFrame();
        if (PlayerNode* s = seat.get()) s->Ting(code);
    }(self, final));
}

void PlayerNode::ReloginTingHand(const std::string& handBones) {
    auto codes = tiles::Split(handBones, '=', false);
    // 14 codes give 14 % 3 = 2, so the last one stays playable; 13 give 1 and the whole row is
    // locked. A meld that takes three tiles from the row keeps this pattern, as with 11 and 10.
    // The last code must be the drawn one, so the string has to be in message order, not sorted.
    if (!codes.empty() && HasJustDrawn(static_cast<int>(codes.size()))) ReloginTing(codes.back());
    else ReloginTing();
}

void PlayerNode::ShowReady() {
    if (GameObject* ready = readyUI.get()) {
        ready->SetActive(true);
        // The ready and quit marks replace each other, here and in ShowQuit; each hides the other
        // only if its own mark exists.
        if (GameObject* quit = quitUI.get()) quit->SetActive(false);
    }
    if (index == OnlineGameInfo::index) TableHooks::hideReadyButton.CallIfSet();
    Log::Info(gameObject()->name() + "ShowReady");
}

void PlayerNode::HideReady() {
    if (GameObject* ready = readyUI.get()) ready->SetActive(false);
}

void PlayerNode::ShowQuit() {
    if (GameObject* quit = quitUI.get()) {
        if (GameObject* ready = readyUI.get()) ready->SetActive(false);
        quit->SetActive(true);
    }
    if (PlayerUIItem* p = plate()) {
        // The hook is told the player's name even when the seat has no quit mark, but not when it
        // has no plate or name text.
        if (Text* name = p->playerName.get()) TableHooks::circleEndShowQuit.CallIfSet(name->text());
    }
}

void PlayerNode::HideQuit() {
    if (GameObject* quit = quitUI.get()) quit->SetActive(false);
}

void PlayerNode::ShowTingIcon() {
    if (PlayerUIItem* p = plate()) p->SetTingIcon(true);
}

void PlayerNode::HideTingIcon() {
    if (PlayerUIItem* p = plate()) p->SetTingIcon(false);
}

void PlayerNode::ShowZhuangIcon() {
    if (PlayerUIItem* p = plate()) p->SetZhuangIcon(true);
}

void PlayerNode::HideZhuangIcon() {
    if (PlayerUIItem* p = plate()) p->SetZhuangIcon(false);
}

// Empties every tile root of the seat at once rather than at the end of the frame.
// InitHandCardImmediate and InitCardOther lay new tiles right after this call, and leftovers would
// be counted and sorted with them. Null roots are passed on as they are, and components not yet
// resolved by Start are skipped.
void PlayerNode::ClearAllCard() {
    if (PlayerResult* r = result.get()) r->ClearResultCard();
    if (PlayerPG* pg = pgCard.get()) pg->ClearPGCard();
    anboneList.clear();  // the concealed kongs go with their melds
    tiles::DestroyChildrenNow(handRoot.get());
    tiles::DestroyChildrenNow(outRoot.get());
    tiles::DestroyChildrenNow(fetchRoot.get());
    for (auto& row : tableRoots) tiles::DestroyChildrenNow(row.get());
    tiles::DestroyChildrenNow(folwerRoot.get());
}

void PlayerNode::ClearDelay() {
    // The clear removes whatever the seat holds when the five seconds are over, not just the tiles
    // present at the call.
    Invoke("ClearAllCard", kClearDelay, [this] { ClearAllCard(); });
}

void PlayerNode::SaveOldPosition() {
    if (GameObject* row = handCardRoot.get()) handRootOldposition = row->localPosition();
    // Keeps one entry per meld slot, so index i means the same slot in both lists; a null slot
    // leaves its entry in place but unwritten.
    pushRootsOldPosition.resize(pushRoots.size());
    for (std::size_t i = 0; i < pushRoots.size(); ++i) {
        if (GameObject* slot = pushRoots[i].get()) pushRootsOldPosition[i] = slot->localPosition();
    }
    if (GameObject* slot = fetchRoot.get()) fetchRootOldPosition = slot->localPosition();
}

void PlayerNode::ResetAllRootPosition() {
    if (GameObject* row = handCardRoot.get()) row->SetLocalPosition(handRootOldposition);
    for (std::size_t i = 0; i < pushRoots.size() && i < pushRootsOldPosition.size(); ++i) {
        if (GameObject* slot = pushRoots[i].get()) slot->SetLocalPosition(pushRootsOldPosition[i]);
    }
    if (GameObject* slot = fetchRoot.get()) slot->SetLocalPosition(fetchRootOldPosition);
}

void PlayerNode::OnGameStart() { ResetAllRootPosition(); }

void PlayerNode::OnGameEnd() {}

void PlayerNode::SetDirUI(std::shared_ptr<Sprite> sprite) {
    if (Image* image = dirImage.get()) {
        // The null test has to come before the move below, which leaves the pointer empty.
        image->SetEnabled(sprite != nullptr);  // no picture: nothing drawn, not a white square
        image->SetSprite(std::move(sprite));
    }
}

Task PlayerNode::HideLater(Handle<GameObject> bubble, float seconds) {
    // The bubble may be destroyed during the wait, so it is looked up through its handle only
    // afterwards.
    co_await WaitForSeconds(seconds);
    if (GameObject* b = bubble.get()) b->SetActive(false);
}

void PlayerNode::ShowEmojiChat(const std::string& msg) {
    Image* image = emojiChat.get();
    if (!image) return;
    GameObject* bubble = image->gameObject();
    // Stops the hide timer of the previous emoji. Otherwise, with the default 2 s, an emoji shown
    // 1.5 s after another would vanish after 0.5 s.
    StopCoroutine(emojiTask_.value);
    bubble->SetActive(true);
    if (auto* animator = bubble->GetComponent<Animator>()) animator->Play(msg);
    emojiTask_.value = StartCoroutine(HideLater(Handle<GameObject>(bubble), emojiTime));
}

void PlayerNode::ShowQuickChat(const std::string& msg) {
    auto n = tiles::ParseInt(msg);
    // Text that is not a number and a number without a phrase end the same way: an error is logged
    // and no bubble opens.
    std::optional<std::string> phrase = n ? TableHooks::quickChatPhrase.CallIfSet(*n) : std::nullopt;
    if (!phrase) {
        Log::Error("没有资源！！！！！！！！！");
        return;
    }
    ShowMessageChat(*phrase);
}

void PlayerNode::ShowMessageChat(const std::string& msg) {
    GameObject* bubble = quickChat.get();
    if (!bubble) return;
    // Has its own task id, so a text bubble and an emoji can be open together without cancelling
    // each other's timer.
    StopCoroutine(quickTask_.value);
    bubble->SetActive(true);
    if (Text* text = bubble->GetComponentInChildren<Text>(true)) text->SetText(msg);
    quickTask_.value = StartCoroutine(HideLater(Handle<GameObject>(bubble), quickTime));
}

// The name becomes the last part of a download URL, so it must not contain a path. "a-1.mp3"
// passes, "../a" fails at the slash, and ".." passes each character test but is refused as dots
// only. Empty names and names over 200 characters are refused too.
bool PlayerNode::IsPlainClipName(const std::string& name) {
    if (name.empty() || name.size() > 200) return false;
    bool onlyDots = true;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
        if (c != '.') onlyDots = false;
    }
    return !onlyDots;
}

std::string PlayerNode::TalkUrl(const std::string& name) { return ConstInfo::downloadTalkUrl() + PercentEncode(name); }

void PlayerNode::Talk(const std::string& talk) {
    // A clip that arrives while the lock is held is dropped, not queued here, whichever seat it is
    // for.
    if (SocketAudioChatQueue::locked) {
        Log::Info("voice clip dropped while another plays: " + talk);
        return;
    }
    if (!IsPlainClipName(talk)) {
        Log::Warning("voice clip name refused: not a plain file name");
        return;
    }
    // The lock is taken only after the name check, because a refused clip starts no playback task
    // that could release it. The token has to be set before the coroutine starts, since PlayTalk
    // copies it into its guard.
    SocketAudioChatQueue::locked = true;
    voiceToken_.value = std::make_shared<bool>(true);
    StartCoroutine(PlayTalk(TalkUrl(talk)));
}

Task PlayerNode::PlayTalk(std::string url) {
    // Created before the first wait, so each way out of the task, including destruction while
    // suspended, hides the mark and releases the token.
    VoiceGuard guard{voiceToken_.value, talkUI};
    HttpOptions options;
    options.maxBodyBytes = kMaxVoiceBytes;
    auto download = AudioDownload::Start(url, AudioFormat::Mp3, options, kMaxVoiceSeconds);
    co_await download->Wait();
    // A clip longer than a voice message can be is refused before it is decoded,
    // and the decoder stops at that length whatever the headers said.
    std::optional<double> seconds;
    if (download->request().ok()) seconds = SoundSeconds(download->request().bytes());
    // A clip measured at 12 s passes and one at 16 s is refused, as the limit is 15. A clip whose
    // length cannot be read is refused as well, and tooLong() catches one whose measured length
    // was within the limit but whose decoded sound was not. The test for a missing length comes
    // first so that an empty value is not read.
    if (download->request().ok() && (!seconds || *seconds > kMaxVoiceSeconds || download->tooLong())) {
        Log::Error("voice clip refused: " +
                   (!seconds                       ? std::string("no length")
                    : *seconds > kMaxVoiceSeconds ? std::to_string(*seconds) + " s, longer than a voice message"
                                                  : std::string("it plays longer than a voice message")) +
                   ": " + url);
        // The guard still holds the lock during this second, so a refused clip delays the next one
        // a little; a failed download below does the same.
        co_await WaitForSeconds(1.0);
    } else if (download->ok()) {
        std::shared_ptr<AudioClip> clip = download->clip();
        const float length = clip->length();
        if (AudioSource* source = maudio.get()) {
            source->SetClip(clip);
            Log::Info("播放声音" + std::to_string(length));
            source->Play();
        }
        TableHooks::pauseOtherAudio.CallIfSet(length);
        if (GameObject* mark = talkUI.get()) mark->SetActive(true);
        co_await WaitForSeconds(length / 2);
    } else {
        Log::Error(download->error());
        co_await WaitForSeconds(1.0);
    }
}

}  // namespace mj
