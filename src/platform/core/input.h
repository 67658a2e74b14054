// Keyboard input by key code; events are injected by tests, scripts or the window.
#pragma once

#include <set>

namespace mj {

// Key codes, numbered like the engine the client was written for (ASCII for
// the printable keys).
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

class Input {
public:
    // Queries for the current frame (static, on the current engine).
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Injection: the key goes down in the next frame (and, for PressKey, up in the one after).
    void PressKey(KeyCode key);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);

    // Frame boundaries, called by the engine.
    void BeginFrame();
    void EndFrame();

    bool down(KeyCode k) const { return down_.count(k) > 0; }
    bool held(KeyCode k) const { return held_.count(k) > 0; }
    bool up(KeyCode k) const { return up_.count(k) > 0; }

private:
    std::set<KeyCode> queuedDown_, queuedUp_, releaseNext_;
    std::set<KeyCode> down_, held_, up_;
};

}  // namespace mj
