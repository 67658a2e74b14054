// Server list and server choice: the cloud list of game servers, the probing picker, the older lists and the address check.
//
// Named objects and templates (set by the scene builder):
// - ServerChooseNew: `item` (row template), `content` (row parent), `img` and
//   `text` (the loading indicator); when unset, Awake looks for children of its
//   own object named "item", "content", "img" and "text".
// - ServerClick: the mark sprites `on` and `off`.
// - ServerList: `item`, `content`, `on`, `off`; `buttons` are the rows' buttons
//   it builds.
// - ServerChoose: the toggles `server` and `server1` (children of its object
//   of those names when unset).
// A row template holds a mark image as the first child of its first child and
// a label text as its second child; a row is named by its address.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/net/http_client.h"
#include "platform/core/task.h"

namespace mj {

class GameObject;
class Image;
class Text;
class Toggle;
struct Sprite;

// The most bytes taken of each small text file from the cloud; a longer answer fails.
inline constexpr std::size_t kAddressFileBytes = 1024;          // one address
inline constexpr std::size_t kVersionFileBytes = 4096;          // "<android>=<iphone>:..."
inline constexpr std::size_t kConfigFileBytes = 64 * 1024;      // a few links
inline constexpr std::size_t kServerListFileBytes = 64 * 1024;  // one address a line

// Options of a GET of a small cloud file: its cap, and `timeoutMs` (0: the client's default).
HttpOptions CloudFileOptions(std::size_t maxBytes, int timeoutMs = 0);
// The address file's: kAddressFileBytes and the connect's time-out.
HttpOptions AddressFileOptions();

// The text without surrounding white space (blanks, tabs, line breaks).
std::string TrimText(std::string_view text);

// "a.b.c.d" with four decimal numbers 0-255, no sign, no leading zero.
bool IsNumericIPv4(std::string_view text);

// Makes the trimmed `text` the game-server address (ConstInfo::ip) when it is
// a numeric IPv4 address; otherwise logs it with `source` and keeps the
// current address. True when taken.
bool AcceptServerAddress(std::string_view text, std::string_view source);

// The lines of a server list file, cut at "\n", empty lines kept.
std::vector<std::string> SplitServerLines(std::string_view text);
// The first blank-separated word of the trimmed line (the older lists).
std::string FirstWord(std::string_view line);

// "http://" + address + ":" + servlet port + "/gameLzMahjong/SetCorpinfo?g=80".
std::string VersionProbeUrl(const std::string& address);
constexpr int kProbeTimeoutMs = 1000;

// The picker: probes every listed server and lists those that answer.
class ServerChooseNew : public Component {
public:
    Handle<GameObject> item;     // row template
    Handle<GameObject> content;  // row parent
    Handle<Image> img;           // loading indicator
    Handle<Text> text;
    bool needAutoConnect = false;  // take the first server that answers and close

    void Awake() override;
    void OnEnable() override;

    // With a row clicked its address becomes the server address (and the
    // preference "ServerIP"); then signs out to the login panel.
    void SignOut();
    // Closes the connection, takes the clicked row's address, signs in again.
    void ReConnect();

    bool running() const { return running_; }

private:
    Task ProbeRun();
    void ShowLoading(bool shown);
    bool running_ = false;
};

// A row of the picker.
class ServerClick : public Component {
public:
    static std::string ip;  // address of the row last clicked; main thread

    std::shared_ptr<Sprite> on;
    std::shared_ptr<Sprite> off;

    void Start() override;
    void Awake() override;
    // Marks this row alone and picks its address (ConstInfo::selip too).
    void Click();

    // The mark image of a row: the first child of its first child.
    static Image* MarkOf(GameObject* row);
    // The label of a row: its second child.
    static Text* LabelOf(GameObject* row);

private:
    Handle<GameObject> container_;
};

// The older list with fixed labels.
class ServerList : public Component {
public:
    static std::vector<std::string> serverIP;           // addresses of the last list read
    static const std::vector<std::string> serverName;  // the eleven row labels

    Handle<GameObject> item;
    Handle<GameObject> content;
    std::shared_ptr<Sprite> on;
    std::shared_ptr<Sprite> off;
    std::vector<Handle<GameObject>> buttons;  // the rows' button objects, in list order

    void Awake() override;
    void OnEnable() override;
    // Marks the clicked button and takes its row's address.
    void OnButtonClick(int buttonindex);

private:
    Task ReadList();
};

// The older two-toggle choice.
class ServerChoose : public Component {
public:
    Handle<Toggle> server;
    Handle<Toggle> server1;

    void Awake() override;
    void OnEnable() override;
    // The first address when `server` is on, else the second; saved in "serverIP"; signs in again.
    void Choose();
    // Developer check of the failure path: no saved login, the address "123", sign in again.
    void Test();

private:
    Task ReadList();
};

}  // namespace mj
