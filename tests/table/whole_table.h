// WholeTable: the table scene as the client builds it (status line, chat, voice, thrown items) against the scripted server, with the recorded four-player hand to play.
#pragma once

#include <string>
#include <vector>

#include "app/table_scene.h"
#include "table/result_fixture.h"

namespace mj::test {

class WholeTable : public QuietTable {
protected:
    explicit WholeTable(bool ipad) : QuietTable(ipad) {
        // Under the table's own scene names: the client reads the table's shape from them.
        const char* scene = ipad ? "game_ipad" : "game";
        h.engine().scenes().Register(scene, [ipad] { BuildTableScene(ipad); });
        h.engine().scenes().LoadSceneNow(scene);
        h.Frames(3);
        m = UIManager::_instance;
        server.AnswerWhen("responseTalk", R"({"method":"heartbeat"})");  // chat words
    }

    // The index of the first line of `method` in `lines`, or their size.
    static std::size_t Find(const std::vector<RecordedLine>& lines, const std::string& method) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (MethodOf(lines[i].line) == method) return i;
        }
        return lines.size();
    }

    static bool Under(const GameObject* o, const GameObject* root) {
        for (; o; o = o->parent()) {
            if (o == root) return true;
        }
        return false;
    }
};

}  // namespace mj::test
