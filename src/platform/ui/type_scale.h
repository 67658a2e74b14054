// TypeScale: the few text sizes every screen uses, and the smallest hit area.
//
// Sizes are design pixels of the 1280x720 canvas. Screens pick one of these
// instead of a number of their own, so the client reads as one piece.
#pragma once

namespace mj::ui {

struct TypeScale {
    static constexpr int kSmall = 20;   // hints, captions, list details
    static constexpr int kBody = 26;    // labels, buttons, list rows
    static constexpr int kTitle = 34;   // panel titles, main buttons
    static constexpr int kNumber = 44;  // scores, counts, timers, keypad digits (bold)
};

// Buttons, toggles and close buttons keep at least this height on screen.
constexpr float kMinHitHeight = 44.0f;

}  // namespace mj::ui
