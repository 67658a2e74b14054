// recordBtn: the press-and-hold voice button of the table (record, slide off to cancel, release to send).
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer.h"
#include "platform/ui/text.h"

namespace mj {

class GameObject;

class recordBtn : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerEnterHandler,
                  public IPointerExitHandler {
public:
    static constexpr float kMinSeconds = 1.0f;  // holds this short send nothing
    static constexpr const char* kNoDeviceText = "未检测到录音设备";

    Handle<GameObject> recordingPanel;  // shown while the button is held
    Handle<Text> infoTxt;               // its hint text
    Handle<GameObject> recordingObj;    // picture while recording
    Handle<GameObject> cancelObj;       // picture while the finger is off the button
    float maxLength = 10;
    float startTime = 0;
    bool canSend = false;
    bool recording = false;
    Handle<Image> countDownImage;  // fill image of the progress ring
    float recordingTime = 0;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

    void ShowRecordingUI();
    void CancleRecordingUI();
    void SendSound();

private:
    void SetPanel(bool shown);
    void Release();
};

}  // namespace mj
