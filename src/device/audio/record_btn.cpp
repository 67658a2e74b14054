/*
 * Turns a press on the voice button into a recording and, on release, into an upload or a discard.
 * OnPointerDown opens the hold, leaving and re-entering the button only flip canSend while the
 * capture runs on, and Update moves the ring. OnPointerUp and OnDisable both end in Release, which
 * sends or drops. The flag recording marks an open hold, and every handler but the press ignores
 * events outside one. UploadFile has to sit on the same object as this component.
 */
#include "device/audio/record_btn.h"

#include "device/audio/microphone_manager.h"
#include "device/audio/upload_file.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "table/base/table_hooks.h"

namespace mj {

void recordBtn::SetPanel(bool shown) {
    if (GameObject* panel = recordingPanel.get()) panel->SetActive(shown);
    if (Image* ring = countDownImage.get()) ring->gameObject()->SetActive(shown);
}

void recordBtn::ShowRecordingUI() {
    if (Text* t = infoTxt.get()) t->SetText("手指上滑，取消发送");
    if (GameObject* o = recordingObj.get()) o->SetActive(true);
    if (GameObject* o = cancelObj.get()) o->SetActive(false);
}

void recordBtn::CancleRecordingUI() {
    if (Text* t = infoTxt.get()) t->SetText("松开手指，取消发送");
    if (GameObject* o = recordingObj.get()) o->SetActive(false);
    if (GameObject* o = cancelObj.get()) o->SetActive(true);
}

void recordBtn::OnPointerDown(PointerEventData&) {
    startTime = static_cast<float>(Time::time());
    recording = true;
    recordingTime = 0;
    SetPanel(true);
    canSend = true;
    ShowRecordingUI();
    Log::Info("开始录音");
    TableHooks::pauseOtherAudio.CallIfSet(10.0f);
    MicrophoneManager* mic = MicrophoneManager::GetInstance();
    mic->StartRecord();
    // Runs after ShowRecordingUI, whose hint it replaces. The hold stays open, and SendSound later
    // finds no sound to send.
    if (MicrophoneManager::micArray.empty() || !mic->audioClip) {
        if (Text* t = infoTxt.get()) t->SetText(kNoDeviceText);
    }
}

void recordBtn::OnPointerExit(PointerEventData&) {
    if (!recording) return;
    canSend = false;
    CancleRecordingUI();
    Log::Info("取消录音");
}

void recordBtn::OnPointerEnter(PointerEventData&) {
    if (!recording) return;
    canSend = true;
    ShowRecordingUI();
    Log::Info("继续录音");
}

void recordBtn::Update() {
    if (!recording) return;
    recordingTime += Time::deltaTime();
    // The fill is a share of maxLength: with 10, a hold of 5 s fills half the ring.
    if (Image* ring = countDownImage.get()) ring->SetFillAmount(recordingTime / maxLength);
    // A device that never delivered a sample is no device: say so while the finger is down.
    MicrophoneManager* mic = MicrophoneManager::m_instance;
    if (mic && !mic->audioClip) {
        if (Text* t = infoTxt.get(); t && t->text() != kNoDeviceText) t->SetText(kNoDeviceText);
    }
}

void recordBtn::OnPointerUp(PointerEventData&) { Release(); }

void recordBtn::OnDisable() {
    // Hidden mid-hold (the table closed): the hold ends unsent.
    if (recording) {
        // Release sends whenever canSend is true, so it is cleared first.
        canSend = false;
        Release();
    }
}

void recordBtn::Release() {
    if (!recording) return;
    // Cleared at once, so a further Release for the same hold, such as a pointer-up after
    // OnDisable, does nothing.
    recording = false;
    SetPanel(false);
    if (!canSend) {
        Log::Info("结束录音取消发送");
        if (MicrophoneManager* mic = MicrophoneManager::m_instance) mic->StopRecord();
        return;
    }
    SendSound();
}

void recordBtn::SendSound() {
    MicrophoneManager* mic = MicrophoneManager::GetInstance();
    const float held = static_cast<float>(Time::time()) - startTime;
    // The limits treat their edges differently: with maxLength 10, a hold of exactly 10 s still
    // goes on to sending, while one of exactly 1 s is dropped below.
    if (held > maxLength) {
        Log::Info("语音过长不能发送");
        mic->StopRecord();
        return;
    }
    if (held <= kMinSeconds) {
        mic->StopRecord();
        return;
    }
    const bool heard = mic->hasSamples();
    mic->StopRecord();
    // The share cuts the unused tail off the clip: a 2.5 s hold gives 0.25, which keeps 110250 of
    // 441000 frames. This fits the held time only while maxLength equals the clip's RECORD_TIME.
    Bytes wav = mic->GetBS(held / maxLength);
    if (!heard || wav.empty()) {
        Log::Info("No Record Device!");
        return;
    }
    if (UploadFile* upload = GetComponent<UploadFile>()) {
        upload->Upload(std::move(wav));
        Log::Info("语音发送");
    } else {
        Log::Warning("voice button: no UploadFile; not sent");
    }
}

}  // namespace mj
