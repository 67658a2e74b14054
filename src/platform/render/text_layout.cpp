/*
 * Breaks styled runs into lines that fit a width and height, then measures them or draws them into
 * a surface. Tokenize cuts the runs into small pieces; LayOut packs these into lines, merges
 * neighbours of one run into segments and places them. The public functions for size, line text
 * and picture start from LayOut, so they agree for the same block and fonts. Style is state on the
 * TTF_Font itself, so a run's font is fetched through FontOf right before it is measured or drawn
 * with.
 */
#include "platform/render/text_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/render/fonts.h"

namespace mj {
namespace {

// A token of the wrapping pass: a word, a space, one CJK character or a line break.
struct Token {
    int run;
    std::string text;
    bool space = false;
    bool newline = false;
    int width = 0;
};

// The byte count comes from the top bits of the first byte: 0xE4 shifted right by 4 is 0xE, so the
// character has 3 bytes. A stray continuation byte counts as 1, which keeps Tokenize moving
// forward on malformed text.
std::size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> out;
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        const std::string& s = runs[r].text;
        std::size_t i = 0;
        while (i < s.size()) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            if (c == '\n') {
                out.push_back({r, "", false, true});
                ++i;
            } else if (c == '\r') {
                // A carriage return is dropped, so a CR LF pair makes a single break.
                ++i;
            } else if (c == ' ' || c == '\t') {
                out.push_back({r, " ", true, false});
                ++i;
            } else if (c < 0x80) {
                std::size_t j = i;
                while (j < s.size()) {
                    unsigned char d = static_cast<unsigned char>(s[j]);
                    if (d >= 0x80 || d == ' ' || d == '\t' || d == '\n' || d == '\r') break;
                    ++j;
                }
                out.push_back({r, s.substr(i, j - i)});
                i = j;
            } else {
                std::size_t n = std::min(Utf8Length(c), s.size() - i);
                out.push_back({r, s.substr(i, n)});
                i += n;
            }
        }
    }
    return out;
}

// Neighbouring tokens of one run on one line, measured and drawn in one go. x counts from the
// line's own start; alignment is added when drawing.
struct Segment {
    int run;
    std::string text;
    int x = 0;
    int width = 0;
};

// ascent is the largest of the fonts on the line and puts their text on one baseline. LayOut
// scales height by the line spacing but leaves ascent as it is, so extra spacing falls below the
// text.
struct Line {
    std::vector<Segment> segments;
    int width = 0;
    int height = 0;
    int ascent = 0;
};

int TextWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

TTF_Font* FontOf(const TextRun& run) {
    // bold comes from the bold face, never from smearing the regular one
    TTF_Font* f = Fonts::Get(run.fontSize, run.bold);
    if (f) TTF_SetFontStyle(f, run.italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
    return f;
}

// Holds its own copy of the runs with colours filled in; Segment::run is an index into it.
struct Layout {
    std::vector<TextRun> runs;
    std::vector<Line> lines;
    int width = 0;
    int height = 0;
};

// The byte length of `s` without its last UTF-8 character.
std::size_t WithoutLastCharacter(const std::string& s) {
    std::size_t at = s.size();
    // Steps back over continuation bytes (10xxxxxx) to the lead byte: for "a中", 4 bytes long, it
    // passes 3 and 2 and returns 1. An empty string gives 0.
    while (at > 0) {
        --at;
        if ((static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) break;
    }
    return at;
}

// Measures the segments anew and sets them side by side from x 0. It must run again after a
// segment's text changes, or x and width go stale.
void PlaceSegments(Line& line, const std::vector<TextRun>& runs) {
    int x = 0;
    for (auto& seg : line.segments) {
        seg.x = x;
        seg.width = TextWidth(FontOf(runs[seg.run]), seg.text);
        x += seg.width;
    }
    line.width = x;
}

// Ends the line with the ellipsis in its last run's style, taking characters
// (and the spaces before the ellipsis) off its end until it fits `wrapWidth`.
void EndWithEllipsis(Line& line, int lastRun, const std::vector<TextRun>& runs, int wrapWidth) {
    // A blank line has no segment, and the code below relies on back() being there.
    if (line.segments.empty()) line.segments.push_back({lastRun, ""});
    const int run = line.segments.back().run;
    const int mark = TextWidth(FontOf(runs[run]), TextBlock::kEllipsis);
    auto trimSpaces = [&] {
        while (!line.segments.empty()) {
            std::string& t = line.segments.back().text;
            while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
            if (!t.empty() || line.segments.size() == 1) break;
            line.segments.pop_back();
        }
    };
    trimSpaces();
    PlaceSegments(line, runs);
    // Room for the mark is reserved: with wrapWidth 100, a 12 pixel mark and a 95 pixel line,
    // characters go until the line is at most 88 wide. The loop also ends when no text is left, so
    // in a very narrow block the ellipsis stands alone and may be wider than the wrap width.
    while (wrapWidth > 0 && line.width + mark > wrapWidth && !line.segments.back().text.empty()) {
        std::string& t = line.segments.back().text;
        t.resize(WithoutLastCharacter(t));
        if (t.empty() && line.segments.size() > 1) line.segments.pop_back();
        trimSpaces();
        PlaceSegments(line, runs);
    }
    line.segments.back().text += TextBlock::kEllipsis;
    PlaceSegments(line, runs);
}

// Tokens are measured, packed greedily into lines, and turned into segments line by line until
// maxHeight stops it. The ellipsis comes after that, when the last line shown is known.
Layout LayOut(const TextBlock& block) {
    Layout layout;
    layout.runs = block.runs;
    for (auto& run : layout.runs) {
        if (!run.hasColor) run.color = block.color;
    }
    std::vector<Token> tokens = Tokenize(layout.runs);
    if (tokens.empty()) return layout;
    for (auto& t : tokens) {
        if (!t.newline) t.width = TextWidth(FontOf(layout.runs[t.run]), t.text);
    }

    // These point into tokens, which must not grow or shrink from here on.
    std::vector<std::vector<Token*>> lines(1);
    bool dropped = false;
    int lineWidth = 0;
    bool hasContent = false;
    for (auto& t : tokens) {
        if (t.newline) {
            // the break opens the next line and gives an empty line its height
            lines.emplace_back();
            lines.back().push_back(&t);
            lineWidth = 0;
            hasContent = false;
            continue;
        }
        // With wrapWidth 100 and 80 used, a 30 pixel word moves to a new line. hasContent keeps a
        // first token wider than the limit on the current line, where it overflows whole instead
        // of leaving an empty line before it.
        if (block.wrapWidth > 0 && hasContent && lineWidth + t.width > block.wrapWidth) {
            if (t.space) continue;  // a space at the break disappears
            lines.emplace_back();
            lineWidth = 0;
        }
        lines.back().push_back(&t);
        lineWidth += t.width;
        hasContent = true;
    }

    for (auto& tokenLine : lines) {
        Line line;
        // trailing spaces do not count for alignment
        while (!tokenLine.empty() && tokenLine.back()->space) tokenLine.pop_back();
        for (Token* t : tokenLine) {
            const TextRun& run = layout.runs[t->run];
            TTF_Font* f = FontOf(run);
            line.height = std::max(line.height, f ? TTF_FontLineSkip(f) : run.fontSize);
            line.ascent = std::max(line.ascent, f ? TTF_FontAscent(f) : run.fontSize);
            if (t->newline) continue;
            // Joining tokens of one run lets the font measure and draw the text as a whole, with
            // kerning across token borders.
            if (!line.segments.empty() && line.segments.back().run == t->run) {
                line.segments.back().text += t->text;
            } else {
                line.segments.push_back({t->run, t->text});
            }
        }
        if (line.height == 0) {
            int size = layout.runs.empty() ? 14 : layout.runs.back().fontSize;
            TTF_Font* f = Fonts::Get(size);
            line.height = f ? TTF_FontLineSkip(f) : size;
            line.ascent = f ? TTF_FontAscent(f) : size;
        }
        PlaceSegments(line, layout.runs);
        line.height = static_cast<int>(std::lround(line.height * block.lineSpacing));
        // With maxHeight 50 and lines of 20, the third would reach 60, so it and the rest are
        // dropped.
        if (block.maxHeight > 0 && !layout.lines.empty() && layout.height + line.height > block.maxHeight) {
            dropped = true;
            break;
        }
        layout.height += line.height;
        layout.lines.push_back(std::move(line));
    }
    if ((dropped || block.cut) && !layout.lines.empty()) {
        EndWithEllipsis(layout.lines.back(), static_cast<int>(layout.runs.size()) - 1, layout.runs, block.wrapWidth);
    }
    // Taken last because the ellipsis can change the width of the final line.
    for (const Line& line : layout.lines) layout.width = std::max(layout.width, line.width);
    return layout;
}

}  // namespace

TextBlock TextBlock::Plain(std::string text, int size, Color color, bool bold) {
    TextBlock b;
    TextRun run;
    run.text = std::move(text);
    run.fontSize = size;
    run.bold = bold;
    b.runs.push_back(std::move(run));
    b.color = color;
    return b;
}

Vec2 MeasureText(const TextBlock& block) {
    Layout l = LayOut(block);
    return {static_cast<float>(l.width), static_cast<float>(l.height)};
}

std::vector<std::string> LaidOutLines(const TextBlock& block) {
    std::vector<std::string> out;
    for (const Line& line : LayOut(block).lines) {
        out.emplace_back();
        for (const Segment& seg : line.segments) out.back() += seg.text;
    }
    return out;
}

SDL_Surface* RenderTextSurface(const TextBlock& block) {
    Layout layout = LayOut(block);
    if (layout.width <= 0 || layout.height <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    int y = 0;
    for (const Line& line : layout.lines) {
        int offset = 0;
        if (block.align == TextHAlign::Center) offset = (layout.width - line.width) / 2;
        if (block.align == TextHAlign::Right) offset = layout.width - line.width;
        for (const Segment& seg : line.segments) {
            const TextRun& run = layout.runs[seg.run];
            TTF_Font* f = FontOf(run);
            if (!f) continue;
            SDL_Color c{static_cast<Uint8>(std::lround(std::clamp(run.color.r, 0.f, 1.f) * 255)),
                        static_cast<Uint8>(std::lround(std::clamp(run.color.g, 0.f, 1.f) * 255)),
                        static_cast<Uint8>(std::lround(std::clamp(run.color.b, 0.f, 1.f) * 255)), 255};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, seg.text.c_str(), c);
            if (!glyphs) continue;
            float alpha = std::clamp(run.color.a, 0.f, 1.f);
            if (alpha < 1.0f) {
                SDL_LockSurface(glyphs);
                for (int gy = 0; gy < glyphs->h; ++gy) {
                    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(glyphs->pixels) + gy * glyphs->pitch);
                    for (int gx = 0; gx < glyphs->w; ++gx) {
                        // The top byte of an ARGB8888 pixel is its alpha: 200 at a run alpha of
                        // 0.5 becomes 100, while the colour bytes stay.
                        Uint32 a = static_cast<Uint32>((row[gx] >> 24) * alpha + 0.5f);
                        row[gx] = (row[gx] & 0x00FFFFFFu) | (a << 24);
                    }
                }
                SDL_UnlockSurface(glyphs);
            }
            // Copies colour and alpha as they are. Blending onto the transparent surface would
            // multiply the colour by its alpha and darken the soft edges.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            // segments of one line share a baseline
            SDL_Rect dst{offset + seg.x, y + line.ascent - TTF_FontAscent(f), glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, out, &dst);
            SDL_FreeSurface(glyphs);
        }
        y += line.height;
    }
    return out;
}

}  // namespace mj
