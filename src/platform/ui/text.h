// Text: a label graphic with size, alignment, wrapping and rich-text colour, bold and size tags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphic.h"

namespace mj {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

enum class HorizontalWrapMode {
    Wrap,      // lines break at the rectangle's width
    Overflow,  // lines run past the rectangle
};

enum class VerticalWrapMode {
    Truncate,  // lines below the rectangle are not drawn
    Overflow,  // lines run past the rectangle
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A stretch of text with one style. Line breaks ("\n") stay inside runs.
struct TextRun {
    std::string text;
    bool hasColor = false;  // a <color> tag set `color`; otherwise the Text's colour applies
    Color color;
    bool bold = false;
    bool italic = false;
    int fontSize = 14;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits rich text into runs. Tags: <b>..</b>, <i>..</i>, <size=N>..</size>,
// <color=name>..</color> and <color=#RRGGBB> / <color=#RRGGBBAA> (names: red,
// green, blue, yellow, white, black, grey, orange, purple, cyan, magenta, ...).
// A tag that is malformed or never closed, and a closing tag without its
// opening, are kept as literal text. Adjacent runs of one style are merged;
// empty runs are dropped.
std::vector<TextRun> ParseRichText(std::string_view text, int baseFontSize, bool baseBold = false, bool baseItalic = false);
// Pieces (tags and literal stretches) ParseRichText has read since the process
// started; the cost of parsing, for the tests that bound it.
std::size_t RichTextPiecesParsed();
// The text with every recognised tag removed.
std::string StripRichText(std::string_view text);
// The first `maxCharacters` UTF-8 characters of `text` (a broken sequence counts per byte).
std::string_view Utf8Prefix(std::string_view text, std::size_t maxCharacters);

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);

    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    // Name of the font family; empty: the renderer's default CJK font.
    const std::string& font() const { return font_; }
    void SetFont(std::string font);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    bool bold() const { return fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic; }
    void SetBold(bool bold);

    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    float lineSpacing() const { return lineSpacing_; }  // 1 = the font's line height
    void SetLineSpacing(float spacing);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);

    // On: tags in text() style it. Off (player names, typed text): text()
    // is shown exactly as it is, tags included.
    bool supportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool on);

    // What to draw: the parsed runs, or one literal run when rich text is off,
    // cut on a whole UTF-8 character to ShownLimit() characters. Only a prefix
    // of the text is parsed, and only again when the text, its style or its
    // limit changed.
    const std::vector<TextRun>& Runs() const;
    // Whether Runs() left characters of the text out (the layout then ends the
    // last line shown with "…").
    bool Cut() const;
    // The most characters this label can show in its rectangle: a column per
    // narrowest glyph (a quarter of the font size), a row per line. An edge
    // that overflows reaches kOverflowReach units past the rectangle.
    std::size_t ShownLimit() const;
    static constexpr float kOverflowReach = 2048;
    // The characters shown, without tags (what a reader of the screen sees).
    std::string DisplayedText() const;

private:
    std::string text_;
    std::string font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool supportRichText_ = true;

    struct Shown {
        std::uint64_t version = 0;  // of the graphic when made; 0: never
        std::size_t limit = 0;
        std::vector<TextRun> runs;
        bool cut = false;
    };
    const Shown& Parsed() const;
    mutable Shown shown_;
};

}  // namespace mj
