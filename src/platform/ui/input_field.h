// InputField: a text box that takes typed text while focused, with content types, a character limit and edit events.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace mj {

// A press focuses the field; a press elsewhere, Return (single line) or
// DeactivateInputField() ends the edit and runs onEndEdit. Typed text comes
// from EventSystem::TypeText and Backspace from the Backspace key.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType {
        Standard,       // any character
        Alphanumeric,   // ASCII letters and digits
        IntegerNumber,  // digits, a leading '-'
        DecimalNumber,  // digits, a leading '-', one '.'
        Password,       // any character, shown as '*'
        Pin,            // digits, shown as '*'
    };
    enum class LineType {
        SingleLine,        // a typed line break ends the edit
        MultiLineNewline,  // line breaks are kept
    };

    const std::string& text() const { return text_; }
    // Cuts to characterLimit (restricted content types also drop what they
    // refuse); runs onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    int characterLimit = 0;  // in characters (code points); 0: none
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;

    // The text widget that shows the text (rich text off) and the graphic
    // shown while the text is empty.
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;

    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    // What the text widget shows: the text, or one '*' per character when masked.
    std::string DisplayText() const;

    bool isFocused() const { return focused_.value; }
    void ActivateInputField();
    void DeactivateInputField();  // runs onEndEdit when it was focused

    // Typing, applied by the event system to the focused field. Characters
    // the content type refuses and those past the limit are dropped.
    void AppendText(std::string_view typed);
    void Backspace();

    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerClick(PointerEventData& e) override;
    void Start() override;
    void OnDisable() override;

private:
    bool Accepts(char32_t c) const;
    void UpdateLabel();

    std::string text_;
    Transient<bool> focused_;
};

// Characters (code points) of UTF-8 text.
int Utf8Length(std::string_view text);

}  // namespace mj
