/*
 * Builds the controller and music objects that a scene's SceneInit receives as templates, and
 * wires the settings panel. InstallSceneAudio finds SceneInit, has BuildAudioTemplates fill an
 * inactive holder, and may add InitAudio; AttachAudioSetting works separately on a given panel.
 */
#include "device/audio/audio_view.h"

#include "connection/startup/scene_init.h"
#include "device/audio/audio_controller_manager.h"
#include "device/audio/audio_setting.h"
#include "device/audio/bgm_player.h"
#include "device/audio/init_audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/ui/selectable.h"

namespace mj {

AudioTemplates BuildAudioTemplates(GameObject* parent, SceneInit* init) {
    AudioTemplates t;
    t.controller = GameObject::Create("AudioController", parent);
    t.controller->AddComponent<AudioControllerManager>();

    t.bgm = GameObject::Create("BGM", parent);
    auto* source = t.bgm->AddComponent<AudioSource>();
    source->SetClip(AudioClips::Load("bgm"));
    source->SetLoop(true);
    // BGMplayer takes this as its full volume, so a volume factor of 1 returns the music to 0.6,
    // not to 1.
    source->SetVolume(0.6f);
    // BGMplayer enables it when the music is on, so nothing sounds before.
    source->SetEnabled(false);
    t.bgm->AddComponent<BGMplayer>();

    if (init) {
        init->audioController = Handle<GameObject>(t.controller);
        init->bgm = Handle<GameObject>(t.bgm);
    }
    return t;
}

void InstallSceneAudio(bool initAudio) {
    GameObject* holder = GameObject::FindInScene("SceneInit");
    SceneInit* init = holder ? holder->GetComponent<SceneInit>() : nullptr;
    // Checked before anything is created, so a scene without SceneInit gets no stray objects.
    if (!init) return;
    GameObject* templates = GameObject::Create("audioTemplates");
    // Switched off before the components are added below it; in an active holder the template
    // controller could wake and claim `_instance`, and the template music could start.
    templates->SetActive(false);
    BuildAudioTemplates(templates, init);
    if (initAudio) GameObject::Create("InitAudio")->AddComponent<InitAudio>();
}

AudioSetting* AttachAudioSetting(GameObject* panel) {
    if (!panel) return nullptr;
    auto* setting = panel->AddComponent<AudioSetting>();
    auto find = [panel](const char* name) {
        GameObject* o = panel->FindDeep(name);
        // An object that is found but has no Toggle also gives an unset handle.
        return Handle<Toggle>(o ? o->GetComponent<Toggle>() : nullptr);
    };
    setting->bgmtoggle = find("bgmToggle");
    setting->aduiotoggle = find("audioToggle");
    setting->isfemaleToggle = find("femaleToggle");
    setting->ismaleToggle = find("maleToggle");
    // Has to follow the four assignments, because WireToggles skips handles that are still unset.
    setting->WireToggles();
    return setting;
}

}  // namespace mj
