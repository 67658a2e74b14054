// Selectable, Button, Toggle and ToggleGroup: the pressable widgets and their pressed and disabled looks.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/handle.h"
#include "platform/data/texture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_event.h"

namespace mj {

// Colours a selectable multiplies into its target graphic's tint per state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};  // the greyed look
    Color disabledLabel{1, 1, 1, 0.5f};                 // the label's tint while disabled
    float colorMultiplier = 1;
};

// Base of the widgets a pointer presses. It tints `targetGraphic` (the
// graphic on its own object unless set) for its state; the renderer reads
// the state through that tint or through currentSelectionState().
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class SelectionState { Normal, Pressed, Disabled };
    enum class Transition { None, ColorTint };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // interactable() and no CanvasGroup above forbids interaction.
    bool IsInteractable() const;

    Handle<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The greyed look while disabled: a target Image shows `disabledSprite`
    // instead of its own (untinted) when one is set, and `label` takes
    // colors.disabledLabel.
    std::shared_ptr<Sprite> disabledSprite;
    Handle<Graphic> label;

    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return pointerDown_.value; }

    // Selection by the event system (a press selects; a press elsewhere deselects).
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    bool isSelected() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    // Writes the state's tint into the target graphic.
    void UpdateLook();

private:
    void UpdateDisabledLook(bool disabled);

    bool interactable_ = true;
    Transient<bool> pointerDown_;
    std::shared_ptr<Sprite> enabledSprite_;  // the target's own sprite while the disabled one shows
};

// Runs onClick when clicked while interactable; a disabled button still
// takes the click, so nothing behind it gets one.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    // What a click does: onClick when active and interactable.
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

// An on/off switch, off until set. Clicking flips it; in a group, switching
// one on switches the others off (their listeners run first, then this one's).
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);               // runs onValueChanged when the value changes
    void SetIsOnWithoutNotify(bool on);  // the same group effects, no listeners

    UiEvent<bool> onValueChanged;
    // Shown while on (its tint alpha follows isOn).
    Handle<Graphic> graphic;

    ToggleGroup* group() const { return group_.get(); }
    // Joins `group` (null: none); a toggle that is on switches the group's others off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateCheckmark();

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
    Transient<Handle<ToggleGroup>> registeredIn_;
};

// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
// Toggles join it while they are enabled, in the order they were enabled.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    std::vector<Toggle*> toggles() const;
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the ones that are on
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);

    // Switches every toggle but `toggle` off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Without allowSwitchOff and with none on: the first toggle on; with several
    // on, all but the first off. Runs when the group starts.
    void EnsureValidState();

    void Start() override;

private:
    Transient<std::vector<Handle<Toggle>>> toggles_;
};

}  // namespace mj
