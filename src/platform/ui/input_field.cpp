/*
 * Keeps the UTF-8 text of an input field and edits it by whole code points. Text from typing or
 * from code is split by Decode, filtered by content type and limit, and appended to text_;
 * UpdateLabel then refreshes the widgets, and onValueChanged runs if the text differs, except on
 * the silent path. Typing and Backspace work only between ActivateInputField and
 * DeactivateInputField, which share focused_.
 */
#include "platform/ui/input_field.h"

#include "platform/ui/event_system.h"

namespace mj {

namespace {

// Splits UTF-8 text into code points with their bytes; a stray byte is one character.
struct CodePoint {
    char32_t value;
    std::string_view bytes;
};

// The returned views point into s, so its storage must outlive them.
std::vector<CodePoint> Decode(std::string_view s) {
    std::vector<CodePoint> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xC3 is 110 00011, so b >> 5 is 6 and len is
        // 2. A byte that cannot lead counts as one character.
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        if (i + len > s.size()) len = 1;
        char32_t v = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; k < len; ++k) {
            unsigned char c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                // A broken sequence consumes only its first byte; decoding resumes at the next
                // one.
                len = 1;
                v = b;
                break;
            }
            // Each following byte adds six bits: C3 A9 starts with 3, then (3 << 6) | 0x29 gives
            // 0xE9.
            v = (v << 6) | (c & 0x3F);
        }
        out.push_back({v, s.substr(i, len)});
        i += len;
    }
    return out;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

int Utf8Length(std::string_view text) { return static_cast<int>(Decode(text).size()); }

bool InputField::Accepts(char32_t c) const {
    // A tab passes here, but the restricted types below still refuse it. '\r' is refused even in
    // multi-line fields.
    if (c < 0x20 && c != '\t' && !(c == '\n' && lineType == LineType::MultiLineNewline)) return false;
    if (c == 0x7F) return false;
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password: return true;
        case ContentType::Alphanumeric: return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        case ContentType::Pin: return IsDigit(c);
        // text_ holds what was accepted so far, so being empty means this is the first character.
        case ContentType::IntegerNumber: return IsDigit(c) || (c == '-' && text_.empty());
        case ContentType::DecimalNumber:
            if (IsDigit(c)) return true;
            if (c == '-') return text_.empty();
            return c == '.' && text_.find('.') == std::string::npos;
    }
    return false;
}

void InputField::SetTextWithoutNotify(std::string text) {
    // Text set by code keeps every character of the free content types;
    // the restricted types keep only what they accept.
    bool free = contentType == ContentType::Standard || contentType == ContentType::Password;
    text_.clear();
    int count = 0;
    // The views point into the parameter, not into text_, so clearing text_ above leaves them
    // valid.
    for (auto& cp : Decode(text)) {
        if (characterLimit > 0 && count >= characterLimit) break;
        // Dropped characters do not use up the limit: a Pin field limited to 4 turns "1a2b345"
        // into "1234".
        if (cp.value == 0 || (!free && !Accepts(cp.value))) continue;
        text_ += cp.bytes;
        ++count;
    }
    UpdateLabel();
}

void InputField::SetText(std::string text) {
    std::string before = text_;
    SetTextWithoutNotify(std::move(text));
    if (text_ != before) onValueChanged.Invoke(text_);
}

std::string InputField::DisplayText() const {
    if (contentType == ContentType::Password || contentType == ContentType::Pin) {
        return std::string(static_cast<size_t>(Utf8Length(text_)), '*');
    }
    return text_;
}

void InputField::ActivateInputField() {
    if (focused_.value || !isActiveAndEnabled() || !IsInteractable()) return;
    // Set before selecting, so that a nested call through OnSelect returns at once.
    focused_.value = true;
    EventSystem::Get().SetSelected(this);
}

void InputField::DeactivateInputField() {
    if (!focused_.value) return;
    // Cleared before the event, so a listener that ends the edit again does not run onEndEdit
    // twice.
    focused_.value = false;
    onEndEdit.Invoke(text_);
}

void InputField::AppendText(std::string_view typed) {
    if (!focused_.value || readOnly) return;
    std::string before = text_;
    int count = Utf8Length(text_);
    bool submit = false;
    for (auto& cp : Decode(typed)) {
        // "ab\r\ncd" adds "ab", skips '\r', and ends the edit at '\n'; "cd" is dropped.
        if (lineType == LineType::SingleLine && (cp.value == '\r' || cp.value == '\n')) {
            if (cp.value == '\n') {
                submit = true;
                break;
            }
            continue;
        }
        if (characterLimit > 0 && count >= characterLimit) break;
        if (!Accepts(cp.value)) continue;
        text_ += cp.bytes;
        ++count;
    }
    if (text_ != before) {
        UpdateLabel();
        onValueChanged.Invoke(text_);
    }
    // Done last, so onEndEdit follows onValueChanged and gets the final text.
    if (submit) DeactivateInputField();
}

void InputField::Backspace() {
    if (!focused_.value || readOnly || text_.empty()) return;
    auto cps = Decode(text_);
    // Removes all bytes of the last code point: "aé" shrinks from three bytes to one.
    text_.resize(text_.size() - cps.back().bytes.size());
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }
void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::Start() { UpdateLabel(); }

void InputField::OnDisable() {
    DeactivateInputField();
    // isSelected() is true only when a current event system exists, so the pointer is not null
    // here.
    if (isSelected()) EventSystem::current()->SetSelected(nullptr);
    Selectable::OnDisable();
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) {
        t->SetSupportRichText(false);
        t->SetText(DisplayText());
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

}  // namespace mj
