// Text layout: styled runs broken into lines, aligned, and rendered into an SDL surface.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/text.h"
#include "platform/core/vec.h"

struct SDL_Surface;

namespace mj {

enum class TextHAlign { Left, Center, Right };

struct TextBlock {
    std::vector<TextRun> runs;  // as Text::Runs() gives them
    Color color{0, 0, 0, 1};    // colour of the runs without a colour of their own
    TextHAlign align = TextHAlign::Left;
    int wrapWidth = 0;          // break lines wider than this; <= 0: only at '\n'
    float lineSpacing = 1.0f;
    int maxHeight = 0;          // > 0: drop the lines below this height (the first line always stays)
    bool cut = false;           // the runs are the start of a longer text (Text::Cut)
    // A block whose lines are dropped or whose runs were cut ends its last line
    // shown with kEllipsis, characters taken off that line until it fits the wrap width.
    static constexpr const char* kEllipsis = "…";

    // One run of plain text.
    static TextBlock Plain(std::string text, int size, Color color, bool bold = false);
};

// Renders the block into a new ARGB8888 surface just large enough for it
// (the caller frees it); null when there is nothing to draw or no font.
SDL_Surface* RenderTextSurface(const TextBlock& block);

// The size the block would take, without rendering it.
Vec2 MeasureText(const TextBlock& block);

// The text of each line as it is drawn.
std::vector<std::string> LaidOutLines(const TextBlock& block);

}  // namespace mj
