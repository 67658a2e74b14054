// TableState: what a player sees of the table, seat by seat, and the buttons offered; read off the live scene.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/text.h"
#include "table/controller/ui_manager.h"
#include "table/seats/player_node.h"
#include "table/seats/player_ui_item.h"
#include "table/seats/table_timer.h"

namespace mj::test {

// Copies what the live scene shows into plain values that tests can compare with == and print.
// ReadTable goes through the four server seats, reads each tile row by its children's names
// through ChildNames, then adds the buttons, labels and timer. Other players' hands are masked, so
// the result holds only what the player at `ownPos` may see. Nothing in it refers back to the
// scene, so a state stays valid after the table changes.
struct SeatState {
    std::string name;
    std::vector<std::string> hand;  // own: codes; others: one "?" per tile
    std::vector<std::string> drawn, discards, shown;
    std::vector<std::vector<std::string>> melds;
    std::vector<int> concealedKongs;
    bool dealer = false, ting = false, ready = false;
    std::string score;
    // The defaulted comparison takes in each member, so a new field is compared automatically but
    // must be added to operator<< by hand to show up in a failure.
    bool operator==(const SeatState&) const = default;
};

struct TableState {
    std::vector<SeatState> seats;  // by server seat
    std::vector<std::string> buttons;
    std::string left, board, code, wind;
    // Stays -1 when there is no TableTimer instance.
    int timerPos = -1;
    bool operator==(const TableState&) const = default;
};

// {"3","5"} gives "[3,5]" and an empty list gives "[]".
inline std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : ",") + s;
    return "[" + out + "]";
}

inline std::ostream& operator<<(std::ostream& os, const TableState& t) {
    for (std::size_t p = 0; p < t.seats.size(); ++p) {
        const SeatState& s = t.seats[p];
        os << "\n seat " << p << " " << s.name << " hand" << Join(s.hand) << " drawn" << Join(s.drawn) << " discards"
           << Join(s.discards) << " shown" << Join(s.shown) << " melds";
        for (const auto& m : s.melds) os << Join(m);
        // Only the number of concealed kongs is printed, while == compares their codes, so two
        // unequal states can print alike.
        os << " kongs" << s.concealedKongs.size() << " dealer" << s.dealer << " ting" << s.ting << " ready" << s.ready
           << " score " << s.score;
    }
    return os << "\n buttons" << Join(t.buttons) << " left " << t.left << " board " << t.board << " code " << t.code
              << " wind " << t.wind << " timer " << t.timerPos;
}

// Names of a row's live children, in sibling order.
inline std::vector<std::string> ChildNames(GameObject* row) {
    std::vector<std::string> out;
    if (!row) return out;
    for (GameObject* c : row->Children()) {
        // A destroyed child can still be listed under its parent, and counting it would add a tile
        // that is gone.
        if (!c->IsDestroyed()) out.push_back(c->name());
    }
    return out;
}

// The table of controller `m`, seen by the player at server seat `ownPos`.
inline TableState ReadTable(const UIManager& m, int ownPos) {
    auto shown = [](const Handle<GameObject>& o) { return o.get() && o.get()->activeSelf(); };
    auto text = [](const Handle<Text>& t) { return t.get() ? t.get()->text() : "<none>"; };
    TableState t;
    for (int pos = 0; pos < 4; ++pos) {
        SeatState s;
        PlayerNode* seat = m.SeatByPos(pos);
        if (!seat) {
            // A blank entry keeps the index in `seats` equal to the server seat.
            t.seats.push_back(s);
            continue;
        }
        if (PlayerUIItem* plate = seat->plate()) {
            s.name = plate->playerName.get() ? plate->playerName.get()->text() : "";
            s.dealer = shown(plate->zhuangIcon);
            s.ting = shown(plate->tingIcon);
        }
        s.ready = shown(seat->readyUI);
        auto row = [&](const std::string& name, bool faces) {
            std::vector<std::string> out = ChildNames(seat->gameObject()->Find(name));
            // Masking keeps the count: a hidden row of three tiles becomes "?", "?", "?".
            if (!faces) std::fill(out.begin(), out.end(), "?");
            return out;
        };
        const bool own = pos == ownPos;
        s.hand = row("hand_root", own);
        s.drawn = row("fetch_root", own);
        s.discards = row("table_root", true);
        s.shown = row("out_root", true);
        for (int k = 0; k < 4; ++k) {
            std::vector<std::string> meld = row("push_root_" + std::to_string(k), true);
            // Empty slots are skipped, so an index in `melds` is not a slot number: with slots 0
            // and 2 filled, slot 2 becomes melds[1].
            if (!meld.empty()) s.melds.push_back(meld);
        }
        s.concealedKongs = seat->anboneList;
        s.score = text(seat->scoreText);
        t.seats.push_back(s);
    }
    // The order here fixes the order of names in `buttons`, and expected lists must follow it
    // because == compares vectors in order.
    const std::vector<std::pair<const char*, const Handle<GameObject>*>> buttons = {
        {"peng", &m.pengBtn},       {"hu", &m.huBtn},           {"gang", &m.gangBtn},
        {"giveUp", &m.giveUpBtn},   {"fetchHu", &m.fetchHuBtn}, {"fetchAngang", &m.fetchAngangBtn},
        {"fetchGiveup", &m.fetchGiveupBtn}, {"ting", &m.tingBtn}, {"ready", &m.readyBtn}};
    for (const auto& [name, b] : buttons) {
        if (shown(*b)) t.buttons.push_back(name);
    }
    t.left = text(m.leftNumText);
    t.board = text(m.boardNumText);
    t.code = text(m.gameCodeText);
    t.wind = text(m.ling);
    if (TableTimer::_instance) t.timerPos = TableTimer::_instance->timer.pos;
    return t;
}

}  // namespace mj::test
