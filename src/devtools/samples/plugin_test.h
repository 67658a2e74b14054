// PluginTest: the wrapper of the sample native plugin: elapsed time, alert view, screenshot share and web view.
//
// Plugin calls go to the host activity (the desktop host journals them and
// answers that the plugin is missing) and are made only on Android, as the
// platform setting says; elsewhere each call logs why it did nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"

namespace mj {

class GameObject;

class PluginTest : public Component {
public:
    inline static bool isSharingScreenShot = false;  // one share at a time

    Handle<GameObject> webPanel;
    Handle<GameObject> buttonStrip;

    // The class name of the sample plugin (setting "devtools.pluginName").
    static std::string pluginName();
    static bool OnAndroid();

    double getElapsedTime();
    void showAlertDialog(const std::vector<std::string>& strings, std::function<void(int)> handler);
    // The plugin's alert callback: logs and hands the index on.
    static void AlertButtonTapped(int index, const std::function<void(int)>& handler);

    void ShareButtonTapped();
    void ShareScreenShot(const std::string& caption, std::function<void(int)> shareComplete);
    // The plugin's share callback: ends the share and hands the result on.
    static void ShareComplete(int result, const std::function<void(int)>& handler);

    void OpenWebViewTapped();
    void CloseWebViewTapped();

private:
    std::function<void(int)> pendingAlert_;
    Task Share(std::string caption, std::function<void(int)> shareComplete);
};

}  // namespace mj
