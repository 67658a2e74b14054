// Lobby widgets: small general components of the lobby's panels (pop-in, quit dialog, tutorial pages, spinner, tabs, timed sequences, fill animation, input filter and clean-ups).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/data/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/core/vec.h"

namespace mj {

// The sprite `<name><extension>` of the bundle file `<name>.hotpack` in the
// bundle folder, from ConstInfo::dictAB when cached there; cached when found.
// The bundle stays loaded. Null when missing.
std::shared_ptr<Sprite> LoadHotSprite(const std::string& name, const std::string& extension);

// Pops its object in from scale 0 when enabled.
class PanelAni : public Component {
public:
    float aniTime = 0.2f;
    void OnEnable() override;
    void OnDisable() override;
};

// The back key (Escape) shows and hides the quit dialog.
class QuitPanel : public Component {
public:
    Handle<GameObject> quitPanel;
    void Awake() override;
    void Update() override;
    void CloseQuitpanel();
    void QuitApp();
};

class TUTimageSwitch : public Component {
public:
    static constexpr int kPages = 10;
    Handle<Image> tutImage;
    std::array<std::shared_ptr<Sprite>, kPages> sprites{};
    int index = 0;
    void Awake() override;
    void Start() override;
    void GoForward();
    void GoBack();
    static std::string PageName(int slot);  // "page1".."page9", "pageten"

private:
    void Show();
};

// A spinner: turns clockwise at `speed` degrees per second.
class LoadUI : public Component {
public:
    float speed = 180;
    void Update() override;
};

// The region of a 16:9 picture on the screen (no camera here: kept for what draws into it).
class ScreenRatioAdapter : public Component {
public:
    static constexpr float targetAspectRatio = 1.7777778f;
    struct Viewport {
        float x = 0, y = 0, width = 1, height = 1;  // x, width in pixels when narrower than 16:9, else fractions
    };
    Viewport viewport;
    void Start() override;
    static Viewport For(int width, int height);
};

class SwitchAreaToggle : public Component {
public:
    std::vector<Handle<Image>> titleImage;
    std::vector<Handle<Toggle>> seltoggle;
    Handle<Toggle> referToggle;
    std::vector<Handle<GameObject>> localGame, sportsGame;
    void Awake() override;
    void SelectToggle();
};

class AddToggleColider : public Component {
public:
    Handle<GameObject> imagePrefab;
    void Awake() override;
    void SetCollider();
};

class AnimationSequence : public Component {
public:
    std::vector<Handle<GameObject>> activeObjs;
    std::vector<float> activeDelayTimes;
    std::vector<Handle<GameObject>> inactiveObjs;
    std::vector<float> inactiveDelayTimes;
    void Start() override;
};

class ResultFillAni : public Component {
public:
    Handle<Image> sp;
    float delay_1 = 0.5f;
    float delay_2 = 0.3f;
    void Start() override;
};

class CoinPool : public Component {
public:
    std::vector<Vec3> coinPos;
    std::vector<Handle<GameObject>> coinList;
    void Start() override;
};

class DisableDestroyChildren : public Component {
public:
    void OnDisable() override;
};

class FollowPosition : public Component {
public:
    Handle<GameObject> target;
    void Update() override;
};

class ResetInputValue : public Component {
public:
    std::vector<Handle<InputField>> inputs;
    void OnDisable() override;
};

// Input filter: drops characters outside the basic plane and cuts to maxLen
// when editing ends; drops backslashes and CR LF pairs while typing.
class LimiteTextCharLen : public Component {
public:
    Handle<InputField> mtext;
    int maxLen = 100;
    void Awake() override;
    void OnEndInput();
    void OnInputValue();
    static std::string EndInputText(const std::string& text, int maxLen);
    static std::string InputValueText(const std::string& text);
};

// Hides `btn` on iPhone and in the macOS editor.
class OtherAppController : public Component {
public:
    Handle<GameObject> btn;
    void Start() override;
};

// Placed by the scene; they do nothing.
class LZ_ClickEvents : public Component {
public:
    void Awake() override;
    void ClickEvent() {}
};
class AutoClearText : public Component {
public:
    std::vector<Handle<InputField>> texts;
};
class LayoutAutoSet : public Component {};
class ProtectEyeMode : public Component {
public:
    float maxTime = 7200;
    float timer = 0;
};
class PlayersInitUI : public Component {};
class RankInitUI : public Component {
public:
    std::vector<std::shared_ptr<Sprite>> RankList;
};

}  // namespace mj
