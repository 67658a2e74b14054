/*
 * Turns a text script of timed input into events and plays them back against the running engine.
 * ParseInputScript checks the whole text first and returns the events sorted by time, or an error
 * for the first bad line. A player made from that list does nothing until Attach hooks Frame into
 * the engine. Frame then starts the events whose time has come. Drag and type need more than one
 * frame, so they leave later steps in pending_, which Frame sends out when their frame number is
 * reached.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace mj {
namespace {

constexpr int kDragSteps = 6;

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// The whole word must be a finite number: strtod stops early on 1.5x, so end falls short, and
// 1e999 overflows to infinity; both are refused. out is overwritten even when the result is false.
bool Number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

struct NamedKey {
    const char* name;
    KeyCode code;
};
constexpr NamedKey kKeys[] = {{"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
                              {"Return", KeyCode::Return},       {"Enter", KeyCode::Return},
                              {"Escape", KeyCode::Escape},       {"Space", KeyCode::Space},
                              {"Delete", KeyCode::Delete},       {"UpArrow", KeyCode::UpArrow},
                              {"DownArrow", KeyCode::DownArrow}, {"RightArrow", KeyCode::RightArrow},
                              {"LeftArrow", KeyCode::LeftArrow}, {"F9", KeyCode::F9},
                              {"F10", KeyCode::F10},             {"F12", KeyCode::F12}};

// A whole number from 0 to 999 is taken as the key code itself, without a look at kKeys; 1.5 or
// 1000 falls through to the names and fails there. Names match by exact case.
bool ParseKey(const std::string& s, int& out) {
    double d = 0;
    if (Number(s, d) && d >= 0 && d < 1000 && d == std::floor(d)) {
        out = static_cast<int>(d);
        return true;
    }
    for (const auto& k : kKeys) {
        if (s == k.name) {
            out = static_cast<int>(k.code);
            return true;
        }
    }
    return false;
}

Vec2 CentreOf(const GameObject* o) {
    Rect r = WorldBounds(o);
    return r.center();
}

}  // namespace

Result<std::vector<ScriptEvent>> ParseInputScript(const std::string& text) {
    std::vector<ScriptEvent> events;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A # cuts the line wherever it stands, so the text for type cannot contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw = raw.substr(0, hash);
        std::string line = Trim(raw);
        if (line.empty()) continue;
        auto fail = [&](const std::string& why) { return Error{"line " + std::to_string(lineNo) + ": " + why}; };

        std::istringstream words(line);
        std::string timeText, verb;
        words >> timeText >> verb;
        ScriptEvent e;
        e.line = lineNo;
        if (!Number(timeText, e.time) || e.time < 0) return fail("a time in seconds comes first, not " + timeText);
        std::vector<std::string> rest;
        for (std::string w; words >> w;) rest.push_back(w);
        auto point = [&](std::size_t at, Vec2& out) {
            double x = 0, y = 0;
            if (rest.size() < at + 2 || !Number(rest[at], x) || !Number(rest[at + 1], y)) return false;
            out = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        };

        if (verb == "tap") {
            e.kind = ScriptEvent::Kind::Tap;
            // One word is an object path and two are coordinates, so a path with a space in it
            // cannot be tapped.
            if (rest.size() == 1) {
                e.target = rest[0];
            } else if (rest.size() != 2 || !point(0, e.point)) {
                return fail("tap needs an object path or x y");
            }
        } else if (verb == "drag") {
            e.kind = ScriptEvent::Kind::Drag;
            if (rest.size() != 3 || !point(1, e.point)) return fail("drag needs an object path and x y");
            e.target = rest[0];
        } else if (verb == "type") {
            e.kind = ScriptEvent::Kind::Type;
            if (rest.empty()) return fail("type needs an object path");
            e.target = rest[0];
            // the text is everything after the path, spaces inside kept
            std::size_t at = line.find(rest[0], line.find(verb) + verb.size()) + rest[0].size();
            // In "2 type Panel/Name hello" the search starts after the verb and at ends just
            // behind the path, which leaves "hello" once trimmed. With nothing after the path, at
            // equals the line's length and the text is empty.
            e.text = at < line.size() ? Trim(line.substr(at)) : "";
        } else if (verb == "key") {
            e.kind = ScriptEvent::Kind::Key;
            if (rest.size() != 1 || !ParseKey(rest[0], e.key)) return fail("key needs a key code or name");
        } else if (verb == "down" || verb == "move" || verb == "up") {
            e.kind = verb == "down" ? ScriptEvent::Kind::Down : verb == "move" ? ScriptEvent::Kind::Move : ScriptEvent::Kind::Up;
            if (rest.size() != 2 || !point(0, e.point)) return fail(verb + " needs x y");
        } else if (verb == "screenshot" || verb == "dump") {
            e.kind = verb == "dump" ? ScriptEvent::Kind::Dump : ScriptEvent::Kind::Screenshot;
            if (rest.size() != 1) return fail(verb + " needs a file name");
            e.text = rest[0];
        } else if (verb == "quit") {
            e.kind = ScriptEvent::Kind::Quit;
            if (!rest.empty()) return fail("quit takes nothing more");
        } else {
            return fail("unknown event " + verb);
        }
        events.push_back(std::move(e));
    }
    // The sort is stable, so events with equal times keep their script order: a down and an up
    // both at 1.0 must not swap.
    std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return events;
}

InputScriptPlayer::InputScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

// The hook calls back into this player, so it has to be removed before the player goes. An engine
// that is no longer the current one is not touched.
InputScriptPlayer::~InputScriptPlayer() {
    if (engine_ && Engine::Current() == engine_) engine_->RemoveFrameHook(hook_);
}

void InputScriptPlayer::Attach(Engine& engine) {
    engine_ = &engine;
    hook_ = engine.AddFrameHook([this] { Frame(); });
}

// Both tests are needed: once a closing drag has started, next_ is at the end while its seven
// steps still wait.
bool InputScriptPlayer::finished() const { return next_ >= events_.size() && pending_.empty(); }

// Objects are looked up when the event starts, not when the script is parsed, so a path may name
// something created during the run. A missing one logs a warning and the event is skipped.
void InputScriptPlayer::Start(const ScriptEvent& e) {
    auto where = [&](const char* what) -> GameObject* {
        GameObject* o = GameObject::FindInScene(e.target);
        if (!o) Log::Warning("input script line " + std::to_string(e.line) + ": no active object " + e.target + " to " + what);
        return o;
    };
    auto& events = EventSystem::Get();
    switch (e.kind) {
        case ScriptEvent::Kind::Tap:
            if (e.target.empty()) {
                events.Tap(e.point);
            } else if (GameObject* o = where("tap")) {
                if (!events.TapObject(o)) {
                    Log::Warning("input script line " + std::to_string(e.line) + ": " + e.target + " is covered or not a target");
                }
            }
            break;
        case ScriptEvent::Kind::Drag:
            if (GameObject* o = where("drag")) {
                Vec2 from = CentreOf(o);
                events.PointerDown(from);
                for (int i = 1; i <= kDragSteps; ++i) {
                    float t = static_cast<float>(i) / kDragSteps;
                    // From x 100 to 700 the moves land at 200, 300 and so on up to 700. Step 6 has
                    // t = 1, so the pointer reaches the target one frame before Up releases it
                    // there.
                    Vec2 p{from.x + (e.point.x - from.x) * t, from.y + (e.point.y - from.y) * t};
                    pending_.push_back({frame_ + i, Step{Step::Kind::Move, p, {}}});
                }
                pending_.push_back({frame_ + kDragSteps + 1, Step{Step::Kind::Up, e.point, {}}});
            }
            break;
        case ScriptEvent::Kind::Type:
            if (GameObject* o = where("type into")) {
                events.TapObject(o);
                // typed once the tap has focused the field
                pending_.push_back({frame_ + 1, Step{Step::Kind::Type, {}, e.text}});
            }
            break;
        case ScriptEvent::Kind::Key: engine_->input().PressKey(static_cast<KeyCode>(e.key)); break;
        case ScriptEvent::Kind::Down: events.PointerDown(e.point); break;
        case ScriptEvent::Kind::Move: events.PointerMove(e.point); break;
        case ScriptEvent::Kind::Up: events.PointerUp(e.point); break;
        case ScriptEvent::Kind::Screenshot: ScreenCapture::CaptureScreenshot(e.text); break;
        case ScriptEvent::Kind::Dump:
            if (dump_) dump_(e.text);
            break;
        case ScriptEvent::Kind::Quit: engine_->RequestQuit(); break;
    }
}

void InputScriptPlayer::Frame() {
    ++frame_;
    // steps of events begun in earlier frames
    std::vector<Step> due;
    // Due steps are copied out first, so pending_ is not being walked while the event system runs
    // them. They keep the order in which they were queued.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->first <= frame_) {
            due.push_back(it->second);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Step& s : due) {
        auto& events = EventSystem::Get();
        switch (s.kind) {
            case Step::Kind::Move: events.PointerMove(s.point); break;
            case Step::Kind::Up: events.PointerUp(s.point); break;
            case Step::Kind::Type: events.TypeText(s.text); break;
        }
    }
    // Events start after the due steps, so their own steps begin in the next frame. A long frame
    // starts all it has passed: with now at 2.0, waiting events at 1.2 and 1.9 both start here, in
    // that order.
    double now = engine_->time();
    while (next_ < events_.size() && events_[next_].time <= now + 1e-9) Start(events_[next_++]);
}

}  // namespace mj
