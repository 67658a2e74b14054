// mahjong-client: the executable: options, settings, the window or the off-screen frame loop.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/options.h"
#include "app/scene_dump.h"
#include "app/scenes.h"
#include "platform/core/application.h"
#include "platform/audio/audio_output.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/host/host_activity.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/render/fonts.h"
#include "platform/render/renderer.h"
#include "platform/data/settings.h"
#include "platform/ui/event_system.h"
#include "shared/const_info.h"

namespace mj {
namespace {

// Set from the signal handler and read by Done() before each frame. A signal therefore ends the
// loop between two frames, and the exit screenshot, dump and teardown in Run still happen.
std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

// SDL key codes to the engine's: printable keys are ASCII in both.
KeyCode MapKey(SDL_Keycode k) {
    // Must come before the switch: 32 to 126 pass through unchanged, so SDLK_a (97) stays 97.
    // Backspace, Tab, Return and Escape lie below that range and Delete (127) just above it, which
    // is why they have cases of their own.
    if (k >= 32 && k < 127) return static_cast<KeyCode>(k);
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        default: break;
    }
    // Relies on F1 to F12 being consecutive in both enumerations: SDLK_F3 is SDLK_F1 + 2 and
    // becomes KeyCode::F1 + 2.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    return KeyCode::None;
}

// Owns the engine, the renderer and the script player for one run. Run() does start-up, the frame
// loop, the exit outputs and the teardown in that order, and its result is the exit code of the
// process.
class Client {
public:
    explicit Client(ClientOptions options) : o_(std::move(options)) {}

    // Returns 2 when an option, the script or the start scene cannot be used, 1 when drawing
    // cannot start or an exit output fails, and 0 otherwise.
    int Run() {
        if (!ApplySettings()) return 2;
        // Has to precede loading a scene: the lobby computes its layout from Screen::width() and
        // Screen::height() while it is being built.
        Screen::SetSize(o_.width, o_.height);
        RendererOptions ro;
        ro.width = o_.width;
        ro.height = o_.height;
        ro.window = !o_.headless;
        auto renderer = Renderer::Create(ro);
        if (!renderer) {
            Log::Error("cannot start drawing: " + renderer.error());
            return 1;
        }
        renderer_ = std::move(renderer).value();
        renderer_->Attach(engine_);
        // Sound and microphone in a window; headless runs keep the recording null output.
        if (!o_.headless) Audio::Init();

        if (!o_.inputScript.empty()) {
            auto text = Files::ReadText(o_.inputScript);
            if (!text) {
                Log::Error("cannot read the input script " + o_.inputScript + ": " + text.error());
                return 2;
            }
            // The whole script is parsed before the first frame, so a bad line ends the run with 2
            // instead of stopping it halfway through.
            auto events = ParseInputScript(text.value());
            if (!events) {
                Log::Error("input script " + o_.inputScript + ": " + events.error());
                return 2;
            }
            script_ = std::make_unique<InputScriptPlayer>(std::move(events).value());
            script_->SetDumpHandler([](const std::string& path) { Dump(path); });
            script_->Attach(engine_);
        }
        // The hook captures this, so it must not outlive the client; Run removes it before
        // returning from a completed run. It reads the key state from inside a frame, so F12 works
        // for real and injected presses alike.
        dumpHook_ = engine_.AddFrameHook([this] {
            if (Input::GetKeyDown(KeyCode::F12)) {
                Dump(o_.dumpScene.empty() ? Files::DataPath("scene-dump.json") : o_.dumpScene);
            }
        });

        RegisterClientScenes(engine_.scenes());
        if (!engine_.scenes().Has(o_.startScene)) {
            Log::Error("no scene named " + o_.startScene);
            return 2;
        }
        engine_.scenes().LoadSceneNow(o_.startScene);

        if (o_.headless) {
            RunHeadless();
        } else {
            RunWindow();
        }

        int rc = 0;
        // The screenshot and the dump need the renderer and the loaded scene, so both come before
        // the teardown below.
        if (!o_.screenshot.empty()) {
            if (renderer_->windowed()) {
                // read back what the window shows: the last frame drawn once more
                ScreenCapture::CaptureScreenshot(o_.screenshot);
                // The capture requested above is taken by this frame, so the two calls cannot
                // change places. The request returns no status, hence the check for the file
                // afterwards.
                renderer_->RenderFrame();
                if (!Files::Exists(o_.screenshot)) rc = 1;
            } else if (auto st = ScreenCapture::SaveScreenshot(o_.screenshot); st) {
                Log::Info("screenshot written to " + o_.screenshot);
            } else {
                Log::Error("cannot write the screenshot " + o_.screenshot + ": " + st.error());
                rc = 1;
            }
        }
        // A failed dump changes the exit code but does not skip the teardown.
        if (!o_.dumpScene.empty() && !Dump(o_.dumpScene)) rc = 1;
        // The hook and the script player both refer to engine_, so they are let go while it is
        // still alive.
        engine_.RemoveFrameHook(dumpHook_);
        script_.reset();
        Audio::Shutdown();
        renderer_.reset();
        return rc;
    }

private:
    // Shared by the F12 hook, the script's Dump events and the dump at exit. Just the last of
    // these turns a false result into an exit code.
    static bool Dump(const std::string& path) {
        auto st = WriteSceneDump(path);
        if (!st) {
            Log::Error("cannot write the scene dump " + path + ": " + st.error());
            return false;
        }
        Log::Info("scene dump written to " + path);
        return true;
    }

    // False when an option names something that cannot be used (logged).
    bool ApplySettings() {
        // A settings file that fails to load is a warning and the run goes on without it; of the
        // steps here, ApplyFont alone can refuse the start.
        if (!o_.settingsFile.empty()) {
            if (auto st = Settings::Load(o_.settingsFile); !st) Log::Warning("settings " + o_.settingsFile + ": " + st.error());
        }
        // Applied after the file and in the order given, so a value set here takes precedence over
        // the same key in the file.
        for (const auto& s : o_.sets) {
            if (auto st = Settings::ApplyArgument(s); !st) Log::Warning("--set " + s + ": " + st.error());
        }
        // The command-line folder wins over the setting; when both are empty the path Application
        // already has is kept.
        std::string data = o_.dataDir.empty() ? Settings::GetString("data.folder") : o_.dataDir;
        std::string assets = o_.assetsDir.empty() ? Settings::GetString("assets.folder") : o_.assetsDir;
        if (!data.empty()) Application::SetPersistentDataPath(data);
        if (!assets.empty()) Application::SetStreamingAssetsPath(assets);
        std::string platform = Settings::GetString("platform");
        if (!platform.empty()) Application::SetPlatform(ParseRuntimePlatform(platform, Application::platform()));
        if (!ApplyFont()) return false;
        // An extra CA the HTTPS requests trust; certificates are always verified.
        if (std::string ca = Settings::GetString("http.caFile"); !ca.empty()) HttpClient::SetDefaultCaFile(ca);
        ConstInfo::Init();
        HostActivity::InstallAsUrlOpener();
        return true;
    }

    // A --font that cannot be opened is refused; a "font.path" setting that
    // cannot be opened gives way to the default font.
    bool ApplyFont() {
        if (!o_.fontPath.empty()) {
            if (auto st = Fonts::CanOpen(o_.fontPath); !st) {
                Log::Error("--font: " + st.error());
                return false;
            }
            Fonts::SetPath(o_.fontPath);
            return true;
        }
        std::string font = Settings::GetString("font.path");
        if (!font.empty() && font != Fonts::kDefaultPath) {
            if (auto st = Fonts::CanOpen(font); !st) {
                Log::Warning("font.path: " + st.error() + "; using " + Fonts::kDefaultPath + " instead");
                font.clear();
            }
        }
        // font is empty here when nothing was configured or when the configured file was just
        // rejected; both cases end up at the default font.
        Fonts::SetPath(font);
        return true;
    }

    // Asked before each frame, so a limit of 0 frames runs none and a negative limit is ignored.
    // The 1e-9 absorbs rounding in the summed frame times: a clock at 0.9999999995 counts as
    // having reached 1 second.
    bool Done(long frames) const {
        if (g_stop || engine_.quitRequested()) return true;
        if (o_.frames >= 0 && frames >= o_.frames) return true;
        if (o_.seconds >= 0 && engine_.time() >= o_.seconds - 1e-9) return true;
        return false;
    }

    // Game time advances by a fixed step without reading a clock, so 120 frames are about 2
    // seconds of game time on a fast or a slow machine. With no frame or time limit, the loop runs
    // until a signal or a quit request.
    void RunHeadless() {
        long frames = 0;
        while (!Done(frames)) {
            engine_.Step(1.0f / 60.0f);
            ++frames;
        }
    }

    // The display's frame time, or 0 when it is not known.
    double DisplaySeconds() const {
        SDL_DisplayMode mode;
        int display = SDL_GetWindowDisplayIndex(renderer_->window());
        // SDL reports failure as a negative index or a non-zero result, and an unspecified refresh
        // rate as 0. A 60 Hz display gives about 0.0167.
        if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 0;
        return 1.0 / mode.refresh_rate;
    }

    void RunWindow() {
        SDL_StartTextInput();
        long frames = 0;
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        auto seconds = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
        // Every frame waits out its frame time: a frame that draws nothing new
        // skips the present, and a present need not wait for vsync.
        FramePacer pacer(seconds, DisplaySeconds());
        double last = seconds();
        while (!Done(frames)) {
            // Marks the start before events are pumped, so the time spent on input and on the step
            // counts towards the frame time.
            pacer.FrameStarted();
            // Input goes in ahead of Step, so the frame about to run already sees it.
            PumpEvents();
            double now = seconds();
            double dt = now - last;
            last = now;
            // A stall, such as a dragged window or a suspended process, would otherwise reach the
            // game as one huge step: a gap of 3 seconds is played as 1/60. A clock that has not
            // advanced gets the same substitute.
            if (dt <= 0 || dt > 0.1) dt = 1.0 / 60.0;
            engine_.Step(static_cast<float>(dt));
            ++frames;
            // SDL_Delay takes whole milliseconds, so the wait is rounded up: 0.0123 s becomes 13
            // ms. Rounding down would start the next frame early.
            if (double wait = pacer.WaitSeconds(); wait > 0) SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000)));
        }
        SDL_StopTextInput();
    }

    void PumpEvents() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            // SDL measures y from the top and the event system from the bottom, so with a height
            // of 720 a click at y = 100 becomes 620. The height is read again for each event, so a
            // resize earlier in the same batch already counts.
            int h = renderer_->height();
            switch (ev.type) {
                case SDL_QUIT: Application::Quit(); break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) renderer_->Resize(ev.window.data1, ev.window.data2);
                    if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) renderer_->Invalidate();
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.SetFocus(true);
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.SetFocus(false);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT) {
                        EventSystem::Get().PointerDown({static_cast<float>(ev.button.x), static_cast<float>(h - ev.button.y)});
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT) {
                        EventSystem::Get().PointerUp({static_cast<float>(ev.button.x), static_cast<float>(h - ev.button.y)});
                    }
                    break;
                case SDL_MOUSEMOTION:
                    EventSystem::Get().PointerMove({static_cast<float>(ev.motion.x), static_cast<float>(h - ev.motion.y)});
                    break;
                case SDL_KEYDOWN:
                    // Auto-repeat is dropped, so a held key counts as a single press until it is
                    // released.
                    if (!ev.key.repeat) {
                        if (KeyCode k = MapKey(ev.key.keysym.sym); k != KeyCode::None) engine_.input().KeyDown(k);
                    }
                    break;
                case SDL_KEYUP:
                    if (KeyCode k = MapKey(ev.key.keysym.sym); k != KeyCode::None) engine_.input().KeyUp(k);
                    break;
                // Text arrives apart from the key events, already composed by the keyboard layout
                // or input method, so characters are not derived from MapKey.
                case SDL_TEXTINPUT: EventSystem::Get().TypeText(ev.text.text); break;
                default: break;
            }
        }
    }

    ClientOptions o_;
    // Declared before renderer_ and script_, so it is destroyed after them on the early returns of
    // Run, where nothing is reset by hand.
    Engine engine_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<InputScriptPlayer> script_;
    int dumpHook_ = 0;
};

}  // namespace
}  // namespace mj

int main(int argc, char** argv) {
    mj::Log::SetEcho(true);
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = mj::ParseClientOptions(args);
    if (!options) {
        std::fprintf(stderr, "mahjong-client: %s\n%s", options.error().c_str(), mj::ClientUsage().c_str());
        return 2;
    }
    if (options.value().help) {
        std::fputs(mj::ClientUsage().c_str(), stdout);
        return 0;
    }
    // Installed before the client exists: a signal during start-up is remembered in g_stop and
    // ends the run at the first Done() check.
    std::signal(SIGINT, mj::OnSignal);
    std::signal(SIGTERM, mj::OnSignal);
    mj::Client client(std::move(options).value());
    return client.Run();
}
