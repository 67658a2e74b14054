// Input scripts: pointer, text and key events injected at game times, one event a line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/vec.h"

namespace mj {

class Engine;

// One line of a script, e.g. "0.5 tap Canvas/panelLogin/btnLogin".
struct ScriptEvent {
    enum class Kind {
        Tap,         // tap an object's centre, or a point
        Drag,        // press on an object, move to a point over a few frames, release
        Type,        // tap an input field, then type text into it
        Key,         // press and release a key (input.h key code)
        Down,        // pointer down at a point
        Move,        // pointer move to a point
        Up,          // pointer up at a point
        Screenshot,  // write the next frame to a file
        Dump,        // write the scene tree JSON to a file
        Quit,        // stop the client
    };
    double time = 0;
    Kind kind = Kind::Tap;
    std::string target;  // object path; empty when a point is given
    Vec2 point;          // screen pixels, origin bottom left
    std::string text;    // typed text, or a file name
    int key = 0;
    int line = 0;
};

// Parses a script; '#' starts a comment, blank lines are skipped. Events are
// returned sorted by time (lines of one time keep their order).
Result<std::vector<ScriptEvent>> ParseInputScript(const std::string& text);

// Plays a script on the live engine: each frame, the events whose time has
// come are injected through the event system and the keyboard.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<ScriptEvent> events);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    void Attach(Engine& engine);
    bool finished() const;

    // Called by the client for Dump events.
    void SetDumpHandler(std::function<void(const std::string& path)> handler) { dump_ = std::move(handler); }

private:
    struct Step {
        enum class Kind { Move, Up, Type } kind;
        Vec2 point;
        std::string text;
    };
    void Frame();
    void Start(const ScriptEvent& e);

    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
    std::vector<std::pair<long, Step>> pending_;  // absolute frame, step
    Engine* engine_ = nullptr;
    int hook_ = 0;
    long frame_ = 0;
    std::function<void(const std::string&)> dump_;
};

}  // namespace mj
