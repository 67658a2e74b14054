/*
 * Gives lobby panels their small behaviours: pop-in, quit dialog, tutorial pages, tab switching,
 * timed show and hide, and text filtering. The components work alone and reach other objects
 * through handles, which are resolved at the moment of use, so a target that is gone is skipped.
 * Several Awake methods register handlers under a string name, and the work starts when that name
 * is called. Pictures come from bundles through LoadHotSprite, which shares the ConstInfo::dictAB
 * cache with the rest of the program.
 */
#include "lobby/widgets/lobby_widgets.h"

#include "connection/startup/bundle_update.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/socket/test_loom.h"
#include "platform/core/application.h"
#include "platform/data/asset_bundle.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/ui/tween.h"
#include "shared/const_info.h"

namespace mj {

// The cache key is `name` alone, so a second call with another extension returns the sprite cached
// first. Failures are not cached and the next call tries again. Only a bundle that fails to open
// is logged; a missing file or sprite gives a silent null.
std::shared_ptr<Sprite> LoadHotSprite(const std::string& name, const std::string& extension) {
    if (auto cached = ConstInfo::dictAB.Get(name)) return cached;
    std::string path = PathHelper::AppHotfixResPath() + name + ".hotpack";
    if (!Files::Exists(path)) return nullptr;
    auto bundle = AssetBundle::LoadFromFile(path);
    if (!bundle) {
        Log::Warning("LoadHotImg:" + bundle.error());
        return nullptr;
    }
    auto sprite = bundle.value()->LoadSprite(name + extension);
    if (!sprite) return nullptr;
    static std::vector<std::shared_ptr<AssetBundle>> kept;  // the bundles stay loaded
    kept.push_back(bundle.value());
    ConstInfo::dictAB.Add(name, sprite.value());
    return ConstInfo::dictAB.Get(name);
}

// ---- PanelAni ----

void PanelAni::OnEnable() {
    gameObject()->SetLocalScale(0.0f);
    Tweens::Scale(gameObject(), 1.0f, aniTime);
}
void PanelAni::OnDisable() {
    // The tween must go first: one still running, when the panel closes before aniTime is over,
    // would keep writing the scale after the reset.
    Tweens::KillAll(gameObject());
    gameObject()->SetLocalScale(0.0f);
}

// ---- QuitPanel ----

void QuitPanel::Awake() {
    // The strings are the names callers use, so renaming a method here must leave its string
    // alone.
    RegisterMethod("CloseQuitpanel", [this] { CloseQuitpanel(); });
    RegisterMethod("QuitApp", [this] { QuitApp(); });
}
void QuitPanel::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    if (GameObject* p = quitPanel.get()) p->SetActive(!p->activeSelf());
}
void QuitPanel::CloseQuitpanel() {
    if (GameObject* p = quitPanel.get()) p->SetActive(false);
}
void QuitPanel::QuitApp() {
    // The flag is set and the connection closed before Quit, which asks the frame loop to stop.
    MenuUIManager::isShow = true;
    if (TestLoom* loom = TestLoom::_instance) loom->CloseConnect();
    Application::Quit();
}

// ---- TUTimageSwitch ----

std::string TUTimageSwitch::PageName(int slot) { return slot == 9 ? "pageten" : "page" + std::to_string(slot + 1); }

void TUTimageSwitch::Awake() {
    RegisterMethod("GoForward", [this] { GoForward(); });
    RegisterMethod("GoBack", [this] { GoBack(); });
}
// Slots 0 to 8 load "page1" to "page9" and slot 9 "pageten". A page that isn't found leaves its
// slot null. Nothing is shown yet: the image keeps its own sprite until the first GoForward or
// GoBack, so from index 0 the first step forward shows slot 1.
void TUTimageSwitch::Start() {
    for (int i = 0; i < kPages; ++i) {
        if (auto sprite = LoadHotSprite(PageName(i), ".jpg")) sprites[static_cast<std::size_t>(i)] = sprite;
    }
}
void TUTimageSwitch::Show() {
    // `index` is a public field, so it is checked here before it reaches the array; the steps
    // themselves stop at both ends without wrapping.
    if (index < 0 || index >= kPages) return;
    if (Image* img = tutImage.get()) img->SetSprite(sprites[static_cast<std::size_t>(index)]);
}
void TUTimageSwitch::GoForward() {
    if (index + 1 < kPages) ++index;
    Show();
}
void TUTimageSwitch::GoBack() {
    if (index > 0) --index;
    Show();
}

// ---- LoadUI ----

void LoadUI::Update() {
    Vec3 e = gameObject()->localEulerAngles();
    // Scaling by the frame time keeps the speed independent of the frame rate: at 180 degrees per
    // second a frame of 0.02 s turns 3.6 degrees.
    e.z -= speed * Time::deltaTime();
    gameObject()->SetLocalEulerAngles(e);
}

// ---- ScreenRatioAdapter ----

ScreenRatioAdapter::Viewport ScreenRatioAdapter::For(int width, int height) {
    Viewport v;
    // The height test comes first to avoid dividing by zero. A screen at least as wide as the
    // target keeps the default 0, 0, 1, 1.
    if (height <= 0 || static_cast<float>(width) / static_cast<float>(height) >= targetAspectRatio) return v;
    v.height = static_cast<float>(height);
    v.width = targetAspectRatio * static_cast<float>(height);
    // Negative here, as the picture is wider than the screen and overhangs equally on both sides:
    // 1024x768 gives a width of about 1365.3 and x of about -170.7.
    v.x = (static_cast<float>(width) - v.width) / 2;
    return v;
}
void ScreenRatioAdapter::Start() { viewport = For(Screen::width(), Screen::height()); }

// ---- SwitchAreaToggle ----

namespace {

void ShowAll(const std::vector<Handle<GameObject>>& objects, bool shown) {
    for (const auto& h : objects) {
        if (GameObject* o = h.get()) o->SetActive(shown);
    }
}

void FirstToggleOn(const std::vector<Handle<GameObject>>& objects) {
    if (objects.empty()) return;
    // Only the first entry counts: if it is gone or has no Toggle, no later one is tried.
    if (GameObject* o = objects.front().get()) {
        if (Toggle* t = o->GetComponent<Toggle>()) t->SetIsOn(true);
    }
}

}  // namespace

void SwitchAreaToggle::Awake() { RegisterMethod("SelectToggle", [this] { SelectToggle(); }); }
void SwitchAreaToggle::SelectToggle() {
    Toggle* refer = referToggle.get();
    // A missing referToggle counts as off, which shows sportsGame.
    bool on = refer && refer->isOn();
    ShowAll(localGame, on);
    ShowAll(sportsGame, !on);
    // Runs after ShowAll, so the toggle is switched on when its object has already been made
    // active.
    FirstToggleOn(on ? localGame : sportsGame);
}

// ---- AddToggleColider ----

void AddToggleColider::Awake() { RegisterMethod("SetCollider", [this] { SetCollider(); }); }
void AddToggleColider::SetCollider() {
    GameObject* prefab = imagePrefab.get();
    if (!prefab) return;
    // The toggles are collected before any marker is created, so the walk isn't disturbed by new
    // children and a Toggle inside the prefab gets no marker of its own.
    std::vector<Toggle*> toggles;
    for (GameObject* root : Engine::Get().Roots()) {
        for (Toggle* t : root->GetComponentsInChildren<Toggle>()) toggles.push_back(t);
    }
    for (Toggle* toggle : toggles) {
        GameObject* marker = Instantiate(prefab, toggle->gameObject());
        marker->SetName("targetImage");
        marker->SetAsFirstSibling();
        marker->SetLocalScale(1.0f);
        marker->SetLocalPosition({-33, 34, 0});
        if (Graphic* g = marker->GetComponent<Graphic>()) toggle->targetGraphic = Handle<Graphic>(g);
    }
}

// ---- AnimationSequence ----

void AnimationSequence::Start() {
    // Stops at the shorter list: with three objects and two delays the third is left as it is. The
    // index makes each timer name distinct, and the handle is captured by value, so later changes
    // to the list don't affect a pending timer.
    for (std::size_t i = 0; i < activeObjs.size() && i < activeDelayTimes.size(); ++i) {
        Handle<GameObject> h = activeObjs[i];
        Invoke("show" + std::to_string(i), activeDelayTimes[i], [h] {
            if (GameObject* o = h.get()) o->SetActive(true);
        });
    }
    for (std::size_t j = 0; j < inactiveObjs.size() && j < inactiveDelayTimes.size(); ++j) {
        Handle<GameObject> h = inactiveObjs[j];
        Invoke("hide" + std::to_string(j), inactiveDelayTimes[j], [h] {
            if (GameObject* o = h.get()) o->SetActive(false);
        });
    }
}

// ---- ResultFillAni ----

void ResultFillAni::Start() {
    // Replaces whatever `sp` held with the Image on this object.
    sp = Handle<Image>(GetComponent<Image>());
    Invoke("Ani1", delay_1, [this] {
        if (Image* i = sp.get()) i->SetFillAmount(0.5f);
        // Started from inside the first timer, so the delays add up: half full at 0.5 s and full
        // at 0.8 s with the defaults.
        Invoke("Ani2", delay_2, [this] {
            if (Image* i = sp.get()) i->SetFillAmount(1.0f);
        });
    });
}

// ---- the rest ----

void CoinPool::Start() {
    for (const auto& h : coinList) {
        // Missing coins are skipped, so coinPos can be shorter than coinList and the indices need
        // not match.
        if (GameObject* o = h.get()) coinPos.push_back(o->position());
    }
}

void DisableDestroyChildren::OnDisable() {
    for (GameObject* child : gameObject()->Children()) Destroy(child);
}

void FollowPosition::Update() {
    if (GameObject* t = target.get()) gameObject()->SetPosition(t->position());
}

void ResetInputValue::OnDisable() {
    for (const auto& h : inputs) {
        if (InputField* f = h.get()) f->SetText("");
    }
}

void LimiteTextCharLen::Awake() {
    RegisterMethod("OnEndInput", [this] { OnEndInput(); });
    RegisterMethod("OnInputValue", [this] { OnInputValue(); });
}

// Counts UTF-8 characters, not bytes, taking each length from the lead byte. Four-byte characters
// are dropped without using up the limit: "a", an emoji, "bc" with maxLen 2 gives "ab". A sequence
// cut off at the end of the text is dropped too.
std::string LimiteTextCharLen::EndInputText(const std::string& text, int maxLen) {
    std::string out;
    int characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (i + len > text.size()) break;
        // Outside the basic plane (a surrogate pair in the text widget): gone whole.
        if (len != 4) {
            if (characters >= maxLen) break;
            out.append(text, i, len);
            ++characters;
        }
        i += len;
    }
    return out;
}

std::string LimiteTextCharLen::InputValueText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') continue;
        // Only the pair is removed, as one unit; a lone CR or LF stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

void LimiteTextCharLen::OnEndInput() {
    if (InputField* f = mtext.get()) f->SetTextWithoutNotify(EndInputText(f->text(), maxLen));
}

void LimiteTextCharLen::OnInputValue() {
    if (InputField* f = mtext.get()) {
        std::string filtered = InputValueText(f->text());
        // Writes back only when the filter removed something, and without notifying, so the
        // correction doesn't itself count as new input.
        if (filtered != f->text()) f->SetTextWithoutNotify(filtered);
    }
}

void OtherAppController::Start() {
    auto p = Application::platform();
    if (p == RuntimePlatform::IPhonePlayer || p == RuntimePlatform::OSXEditor) {
        if (GameObject* o = btn.get()) o->SetActive(false);
    }
}

void LZ_ClickEvents::Awake() { RegisterMethod("ClickEvent", [this] { ClickEvent(); }); }

}  // namespace mj
