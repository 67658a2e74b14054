/*
 * Turns a label's string into styled runs that fit its rectangle. Tokenize() splits the text into
 * tags and literals and marks the tags that pair up; ParseRichText() walks those tokens with a
 * stack of styles and emits merged runs. Text holds the settings and, through Parsed(), caches one
 * cut result that Runs(), Cut() and DisplayedText() share. The cache is keyed on version() and
 * ShownLimit(), so a setter calls SetDirty() on a change, while a resized rectangle is noticed
 * through the limit.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/game_object.h"

namespace mj {

namespace {

// Relaxed order is enough: the count guards no other data, and each add is still atomic.
std::atomic<std::size_t> g_piecesParsed{0};

enum class TagKind { Bold, Italic, Size, Color };

// `text` keeps a tag exactly as written, so one that finds no partner can be put back as literal
// text. `size` and `color` carry a value only on an opening tag of that kind.
struct Token {
    bool isTag = false;
    std::string text;  // literal text, or the tag as written
    TagKind kind = TagKind::Bold;
    bool closing = false;
    int size = 0;
    Color color;
    bool matched = false;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower needs a value in unsigned char range; where char is signed, a UTF-8 byte above
    // 0x7F would be negative and the call undefined.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<Color> NamedColor(const std::string& name) {
    static const struct {
        const char* name;
        unsigned rgb;
    } kNames[] = {
        {"aqua", 0x00ffff},  {"black", 0x000000},   {"blue", 0x0000ff},   {"brown", 0xa52a2a},
        {"cyan", 0x00ffff},  {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
        {"grey", 0x808080},  {"gray", 0x808080},    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
        {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},  {"olive", 0x808000},
        {"orange", 0xffa500}, {"purple", 0x800080}, {"red", 0xff0000},    {"silver", 0xc0c0c0},
        {"teal", 0x008080},  {"white", 0xffffff},   {"yellow", 0xffff00},
    };
    // The match is exact, so the caller lowercases first. An unknown name gives nullopt, which
    // makes ParseTag() reject the tag and leaves it visible as typed.
    for (auto& n : kNames) {
        if (name == n.name) return Color::Rgb(n.rgb);
    }
    return std::nullopt;
}

std::optional<Color> ParseColor(std::string value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.empty()) return std::nullopt;
    if (value[0] != '#') return NamedColor(Lower(value));
    std::string hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    unsigned v = 0;
    // The digits must be used up to the last one: "12G456" stops at G and is refused instead of
    // being read as 0x12.
    auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    if (ec != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
    if (hex.size() == 6) return Color::Rgb(v);
    // Eight digits carry alpha in the low byte: #FF000080 gives rgb 0xFF0000 and alpha 128 / 255,
    // about 0.5.
    return Color::Rgb(v >> 8, static_cast<float>(v & 0xFF) / 255.0f);
}

// Parses the tag starting at text[pos] == '<'; fills `tok` and returns its length, or 0.
size_t ParseTag(std::string_view text, size_t pos, Token& tok) {
    size_t close = text.find('>', pos + 1);
    if (close == std::string_view::npos) return 0;
    std::string_view body = text.substr(pos + 1, close - pos - 1);
    // A second '<' before the '>' means this one opens no tag. In "a<b<i>" the first '<' is
    // refused here, and the scan then still finds <i>.
    if (body.find('<') != std::string_view::npos) return 0;
    // `tok` is overwritten before the name is known, so after a return of 0 its contents mean
    // nothing.
    tok = Token{};
    tok.isTag = true;
    tok.text = std::string(text.substr(pos, close - pos + 1));
    if (!body.empty() && body[0] == '/') {
        tok.closing = true;
        std::string name = Lower(body.substr(1));
        if (name == "b") tok.kind = TagKind::Bold;
        else if (name == "i") tok.kind = TagKind::Italic;
        else if (name == "size") tok.kind = TagKind::Size;
        else if (name == "color") tok.kind = TagKind::Color;
        else return 0;
        return tok.text.size();
    }
    size_t eq = body.find('=');
    // Without '=' `eq` is npos and substr() takes the whole body. <size> and <color> then fall
    // through to 0, since they need a value.
    std::string name = Lower(body.substr(0, eq));
    if (eq == std::string_view::npos) {
        if (name == "b") tok.kind = TagKind::Bold;
        else if (name == "i") tok.kind = TagKind::Italic;
        else return 0;
        return tok.text.size();
    }
    std::string value(body.substr(eq + 1));
    if (name == "size") {
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        int n = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // Zero, negative and overflowing sizes and trailing characters such as "12px" make the tag
        // malformed, so a run never gets a size below 1 from a tag.
        if (ec != std::errc() || end != value.data() + value.size() || n <= 0) return 0;
        tok.kind = TagKind::Size;
        tok.size = n;
        return tok.text.size();
    }
    if (name == "color") {
        auto c = ParseColor(value);
        if (!c) return 0;
        tok.kind = TagKind::Color;
        tok.color = *c;
        return tok.text.size();
    }
    return 0;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    // Joins neighbouring literals into one token: "1 < 2" arrives as "1 ", "<" and " 2" but ends
    // as a single piece.
    auto literal = [&](std::string_view s) {
        if (s.empty()) return;
        if (tokens.empty() || tokens.back().isTag) tokens.push_back(Token{});
        tokens.back().text += s;
    };
    size_t pos = 0;
    while (pos < text.size()) {
        size_t lt = text.find('<', pos);
        if (lt == std::string_view::npos) {
            literal(text.substr(pos));
            break;
        }
        literal(text.substr(pos, lt - pos));
        Token tag;
        size_t len = ParseTag(text, lt, tag);
        if (len == 0) {
            // Only the '<' is consumed, so a tag that begins later in the rejected stretch is
            // still recognised. This also guarantees that the loop advances.
            literal("<");
            pos = lt + 1;
        } else {
            tokens.push_back(std::move(tag));
            pos = lt + len;
        }
    }
    g_piecesParsed.fetch_add(tokens.size(), std::memory_order_relaxed);
    // Pair each closing tag with the innermost open tag of its kind.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (!t.isTag) continue;
        if (!t.closing) {
            open.push_back(i);
        } else if (!open.empty() && tokens[open.back()].kind == t.kind) {
            tokens[open.back()].matched = true;
            t.matched = true;
            open.pop_back();
        }
    }
    return tokens;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, int baseFontSize, bool baseBold, bool baseItalic) {
    std::vector<TextRun> runs;
    TextRun base;
    base.fontSize = baseFontSize;
    base.bold = baseBold;
    base.italic = baseItalic;
    // The bottom entry is the label's own style and is never popped, so styles.back() is valid
    // throughout.
    std::vector<TextRun> styles{base};
    auto append = [&](const std::string& s) {
        if (s.empty()) return;
        const TextRun& st = styles.back();
        if (!runs.empty()) {
            TextRun& last = runs.back();
            // The colours are compared only when both runs have one; without a tag `color` has no
            // meaning. Merging means "a<b></b>c" gives the single run "ac".
            if (last.hasColor == st.hasColor && (!st.hasColor || last.color == st.color) && last.bold == st.bold &&
                last.italic == st.italic && last.fontSize == st.fontSize) {
                last.text += s;
                return;
            }
        }
        TextRun r = st;
        r.text = s;
        runs.push_back(std::move(r));
    };
    for (const Token& t : Tokenize(text)) {
        if (!t.isTag || !t.matched) {
            append(t.text);
            continue;
        }
        if (t.closing) {
            if (styles.size() > 1) styles.pop_back();
            continue;
        }
        // Starts from the enclosing style, so nested tags add up: inside <b><size=20> the text is
        // bold and 20 high, and popping brings back the outer values.
        TextRun st = styles.back();
        st.text.clear();
        switch (t.kind) {
            case TagKind::Bold: st.bold = true; break;
            case TagKind::Italic: st.italic = true; break;
            case TagKind::Size: st.fontSize = t.size; break;
            case TagKind::Color:
                st.hasColor = true;
                st.color = t.color;
                break;
        }
        styles.push_back(std::move(st));
    }
    return runs;
}

std::size_t RichTextPiecesParsed() { return g_piecesParsed.load(std::memory_order_relaxed); }

std::string StripRichText(std::string_view text) {
    std::string out;
    // The font size has no effect here, as only the text of the runs is read.
    for (auto& r : ParseRichText(text, 14)) out += r.text;
    return out;
}

namespace {

// The byte length of the first `maxCharacters` characters of `text`; `count` gets how many there are.
std::size_t Utf8PrefixBytes(std::string_view text, std::size_t maxCharacters, std::size_t& count) {
    std::size_t at = 0;
    count = 0;
    while (at < text.size() && count < maxCharacters) {
        unsigned char lead = static_cast<unsigned char>(text[at]);
        // The lead byte gives the expected length. A stray continuation byte or an invalid lead
        // counts as length 1, so every pass moves forward.
        std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        std::size_t end = std::min(at + len, text.size());
        std::size_t k = at + 1;
        while (k < end && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) ++k;
        // For E4 B8 41 the lead promises three bytes but 41 is no continuation, so E4 counts
        // alone, then B8, then 41: three characters.
        at = k == end ? end : at + 1;  // a broken sequence: one byte at a time
        ++count;
    }
    return at;
}

}  // namespace

std::string_view Utf8Prefix(std::string_view text, std::size_t maxCharacters) {
    std::size_t count = 0;
    return text.substr(0, Utf8PrefixBytes(text, maxCharacters, count));
}

// ---- Text ----

std::size_t Text::ShownLimit() const {
    // A font size below 1 would make the divisions below blow up or turn negative.
    const float font = std::max(1, fontSize_);
    const Vec2 size = gameObject() ? gameObject()->size() : Vec2{0, 0};
    auto reach = [](float extent, bool overflow) {
        // An empty extent is treated like an overflowing edge, so a label without a size still
        // gets room for text.
        return overflow || !(extent > 0) ? std::max(extent, 0.0f) + kOverflowReach : extent;
    };
    const float width = reach(size.x, horizontalOverflow_ == HorizontalWrapMode::Overflow);
    const float height = reach(size.y, verticalOverflow_ == VerticalWrapMode::Overflow);
    // The extra column and row cover a partly visible one. With font size 14, line spacing 1 and a
    // 140 x 28 rectangle that does not overflow: 140 / 3.5 + 1 = 41 columns, 28 / 14 + 1 = 3 rows,
    // 123 characters.
    const double columns = std::floor(width / (font / 4)) + 1;
    const double rows = std::floor(height / (font * std::max(lineSpacing_, 0.5f))) + 1;
    // Capped while still a double, because converting a value too large for size_t would be
    // undefined.
    return static_cast<std::size_t>(std::min(columns * rows, 1e7));
}

void Text::SetText(std::string text) {
    // Setting the same text again returns before SetDirty(), so callers may write it every frame
    // without causing a new parse. The other setters follow the same pattern.
    if (text == text_) return;
    text_ = std::move(text);
    SetDirty();
}

void Text::SetFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    SetDirty();
}

void Text::SetFont(std::string font) {
    if (font == font_) return;
    font_ = std::move(font);
    SetDirty();
}

void Text::SetFontStyle(FontStyle style) {
    if (style == fontStyle_) return;
    fontStyle_ = style;
    SetDirty();
}

void Text::SetBold(bool bold) {
    // Changes the bold half only: BoldAndItalic with `bold` false becomes Italic. SetFontStyle()
    // then does the equality check.
    bool italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    SetFontStyle(bold ? (italic ? FontStyle::BoldAndItalic : FontStyle::Bold) : (italic ? FontStyle::Italic : FontStyle::Normal));
}

void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    SetDirty();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    SetDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (mode == horizontalOverflow_) return;
    horizontalOverflow_ = mode;
    SetDirty();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    if (mode == verticalOverflow_) return;
    verticalOverflow_ = mode;
    SetDirty();
}

void Text::SetSupportRichText(bool on) {
    if (on == supportRichText_) return;
    supportRichText_ = on;
    SetDirty();
}

const Text::Shown& Text::Parsed() const {
    const std::size_t limit = ShownLimit();
    if (shown_.version == version() && shown_.limit == limit) return shown_;
    // Replaces the cached value in place, so references handed out by Runs() see the new runs, and
    // references to single runs or their text go stale.
    shown_ = Shown{version(), limit, {}, false};
    const bool italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    if (supportRichText_) {
        // Tags take bytes but no room: parse a prefix with room for them, then cut the shown characters.
        std::string_view head = Utf8Prefix(text_, limit * 2 + 256);
        std::vector<TextRun> runs = ParseRichText(head, fontSize_, bold(), italic);
        shown_.cut = head.size() < text_.size();
        // `left` is the number of characters still allowed across the runs. With a limit of 5,
        // "abc<b>defg</b>" keeps "abc", leaves 2, and cuts the bold run to "de".
        std::size_t left = limit;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            std::size_t count = 0;
            std::size_t bytes = Utf8PrefixBytes(runs[i].text, left, count);
            if (bytes < runs[i].text.size()) {
                runs[i].text.resize(bytes);
                // When nothing of this run fits, it is dropped too, so no empty run reaches the
                // layout.
                runs.resize(bytes == 0 ? i : i + 1);
                shown_.cut = true;
                break;
            }
            left -= count;
        }
        shown_.runs = std::move(runs);
        return shown_;
    }
    // Empty text yields no runs at all, as in the rich text branch.
    if (text_.empty()) return shown_;
    TextRun r;
    r.text = std::string(Utf8Prefix(text_, limit));
    shown_.cut = r.text.size() < text_.size();
    r.bold = bold();
    r.italic = italic;
    r.fontSize = fontSize_;
    shown_.runs.push_back(std::move(r));
    return shown_;
}

const std::vector<TextRun>& Text::Runs() const { return Parsed().runs; }

bool Text::Cut() const { return Parsed().cut; }

std::string Text::DisplayedText() const {
    std::string out;
    for (auto& r : Runs()) out += r.text;
    return out;
}

}  // namespace mj
