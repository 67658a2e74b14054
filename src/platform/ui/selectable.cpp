/*
 * Gives buttons and toggles their interaction state, their look and their on/off logic. Pointer
 * events and SetInteractable change flags only; UpdateLook derives the state from them and applies
 * tint and sprite, and LateUpdate repeats it each frame. A toggle's changes all go through
 * Toggle::Set, which asks the group it is registered in and lets that group switch the others off
 * through the same method. Registration lasts only while the toggle is enabled.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace mj {

// ---- Selectable ----

void Selectable::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // isSelected is true only when a current event system exists, so current() is not null here.
    if (!on && isSelected()) EventSystem::current()->SetSelected(nullptr);
    UpdateLook();
}

bool Selectable::IsInteractable() const { return interactable_ && GroupsAllowInteraction(gameObject()); }

Selectable::SelectionState Selectable::currentSelectionState() const {
    // Disabled comes before Pressed, so a control disabled while held looks disabled, and looks
    // pressed again if it is enabled before the release.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_.value) return SelectionState::Pressed;
    return SelectionState::Normal;
}

bool Selectable::isSelected() const {
    EventSystem* system = EventSystem::current();
    return system && system->currentSelected() == this;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) EventSystem::Get().SetSelected(this);
    // Recorded even when the control cannot be used; the state order in currentSelectionState
    // keeps it looking disabled.
    pointerDown_.value = true;
    UpdateLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_.value = false;
    UpdateLook();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { UpdateLook(); }

void Selectable::OnDisable() {
    // A release may not reach a disabled control, so the press is dropped here. The look is reset
    // directly because UpdateLook returns early for a component that is not enabled.
    pointerDown_.value = false;
    if (transition == Transition::ColorTint) {
        if (Graphic* g = targetGraphic.get()) g->SetTint(colors.normalColor);
        UpdateDisabledLook(false);
    }
}

void Selectable::LateUpdate() { UpdateLook(); }

void Selectable::UpdateLook() {
    if (transition != Transition::ColorTint || !isActiveAndEnabled()) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    const SelectionState state = currentSelectionState();
    const bool disabled = state == SelectionState::Disabled;
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        // With a disabled sprite the picture itself shows the state, so the tint stays normal.
        case SelectionState::Disabled: c = disabledSprite ? colors.normalColor : colors.disabledColor; break;
    }
    float m = colors.colorMultiplier;
    // A multiplier above 1 brightens up to the cap: 0.8 * 1.5 = 1.2 becomes 1.
    g->SetTint({std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)});
    UpdateDisabledLook(disabled);
}

void Selectable::UpdateDisabledLook(bool disabled) {
    if (Graphic* l = label.get()) l->SetTint(disabled ? colors.disabledLabel : Color{1, 1, 1, 1});
    auto* face = dynamic_cast<Image*>(targetGraphic.get());
    if (!face) return;
    if (disabled && disabledSprite) {
        // This runs every frame while disabled; without the early return the disabled sprite would
        // be saved as the one to restore.
        if (face->sprite() == disabledSprite) return;
        enabledSprite_ = face->sprite();
        face->SetSprite(disabledSprite);
    } else if (enabledSprite_ || face->sprite() == disabledSprite) {
        // Puts the saved sprite back only if the disabled one is still showing. A sprite that was
        // set in the meantime stays, and the saved one is dropped.
        if (face->sprite() == disabledSprite) face->SetSprite(enabledSprite_);
        enabledSprite_.reset();
    }
}

// ---- Button ----

void Button::Press() {
    // Checked here and not in the click handler, so a press made from code obeys the same
    // conditions.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

// ---- Toggle ----

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    // Set before the group is asked. When B goes on while A is on, the group calls Set(false) on
    // A, and A finds B already on and may go off. A's callback therefore runs before B's.
    isOn_ = on;
    ToggleGroup* g = registeredIn_.value.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // True when going on, or when going off would leave a group that forbids it with none on.
        // This toggle already reads off here, so AnyTogglesOn speaks for the others.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            bool refusedOff = !on;
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
            if (refusedOff) {
                UpdateCheckmark();
                return;  // the last toggle of the group stays on: nothing changed
            }
        }
    }
    UpdateCheckmark();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // registeredIn_ is the group that actually lists this toggle, while group_ is the one it
    // should join. They differ while the toggle is disabled, and OnEnable then does the joining.
    if (ToggleGroup* old = registeredIn_.value.get()) old->UnregisterToggle(this);
    registeredIn_.value.reset();
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        registeredIn_.value = group;
        // A toggle that joins while on wins over those already on in the group.
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(this);
        registeredIn_.value = g;
    }
    UpdateCheckmark();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = registeredIn_.value.get()) g->UnregisterToggle(this);
    registeredIn_.value.reset();
    Selectable::OnDisable();
}

void Toggle::Start() { UpdateCheckmark(); }

void Toggle::UpdateCheckmark() {
    Graphic* g = graphic.get();
    if (!g) return;
    Color t = g->tint();
    // Only the alpha changes: the checkmark's object stays active and its tint keeps its colour.
    t.a = isOn_ ? 1.0f : 0.0f;
    g->SetTint(t);
}

// ---- ToggleGroup ----

std::vector<Toggle*> ToggleGroup::toggles() const {
    // A separate list, so callbacks that register or unregister toggles do not disturb a caller's
    // loop over it. Toggles that no longer exist are left out.
    std::vector<Toggle*> out;
    for (auto& h : toggles_.value) {
        if (Toggle* t = h.get()) out.push_back(t);
    }
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles()) {
        if (t->isOn()) return true;
    }
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles()) {
        if (t->isOn()) out.push_back(t);
    }
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : toggles()) {
        if (t->isOn()) return t;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Without this the last toggle still on would refuse to go off. Callbacks that run during the
    // loop see the flag as true.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : toggles()) {
        if (t != toggle) t->Set(false, sendCallback);
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) return;
    auto& list = toggles_.value;
    // Entries of destroyed toggles are dropped whenever the list changes, so they do not pile up.
    std::erase_if(list, [](const Handle<Toggle>& h) { return !h; });
    for (auto& h : list) {
        // SetGroup and OnEnable can both register the same toggle; it is listed once and keeps its
        // place.
        if (h.get() == toggle) return;
    }
    list.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_.value, [toggle](const Handle<Toggle>& h) { return !h || h.get() == toggle; });
}

void ToggleGroup::EnsureValidState() {
    auto list = toggles();
    // The first registered toggle goes on, with its callback.
    if (!allowSwitchOff && !AnyTogglesOn() && !list.empty()) list.front()->SetIsOn(true);
    auto on = ActiveToggles();
    // Applies even when the group may be all off. With A off, B on and C on, B stays on and C goes
    // off, which the group allows because B is still on.
    if (on.size() > 1) {
        Toggle* first = on.front();
        for (Toggle* t : on) {
            if (t != first) t->SetIsOn(false);
        }
    }
}

void ToggleGroup::Start() { EnsureValidState(); }

}  // namespace mj
