/*
 * Turns an argument list into a ClientOptions, or into an Error with text fit to show the user.
 * ParseClientOptions starts from the struct's defaults and walks the arguments once, left to
 * right; an option either sets a flag or fetches one value, checks it and stores it. The first bad
 * argument ends the walk, so a caller gets a full set of options or none. ClientUsage is separate
 * text, to be kept in step with the parser by hand.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace mj {
namespace {

// The whole string must be the number: "12x" stops at the x and fails, as do an empty string, a
// leading space, a plus sign and a value too large for int.
bool ToInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ToDouble(const std::string& s, double& out) {
    // On an empty string strtod stops where it started, which would pass the end check below. The
    // isfinite test turns away "inf", "nan" and overflow such as 1e999.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

std::string ClientUsage() {
    return "usage: mahjong-client [options]\n"
           "  --headless            draw off screen (no display), fixed 1/60 s frames\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --screenshot FILE     write the last frame to FILE (.png or .jpg)\n"
           "  --settings FILE       read settings from a JSON file\n"
           "  --set KEY=VALUE       override a setting (repeatable)\n"
           "  --data DIR            persistent data folder\n"
           "  --assets DIR          streaming assets folder\n"
           "  --font FILE           font file (default: WenQuanYi Micro Hei)\n"
           "  --width W --height H  screen size (default 1280x720)\n"
           "  --scene NAME          start scene (default roomMenu)\n"
           "  --input-script FILE   inject the events of FILE at their game times\n"
           "  --dump-scene FILE     write the scene tree as JSON at exit (and on F12)\n"
           "  --help                this text\n";
}

Result<ClientOptions> ParseClientOptions(const std::vector<std::string>& args) {
    ClientOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string inlineValue;
        bool hasInline = false;
        if (a.rfind("--", 0) == 0) {
            // The split is at the first '=', so "--set=volume=3" becomes --set with the value
            // "volume=3".
            if (auto eq = a.find('='); eq != std::string::npos && a != "--set") {
                inlineValue = a.substr(eq + 1);
                a = a.substr(0, eq);
                hasInline = true;
            }
        }
        // Takes the text after the '=' if there was one, otherwise the next argument, whatever it
        // looks like. Moving i forward keeps the loop from reading that argument again as an
        // option.
        auto value = [&](std::string& out) -> Status {
            if (hasInline) {
                out = inlineValue;
                return {};
            }
            if (i + 1 >= args.size()) return Error{a + " needs a value"};
            out = args[++i];
            return {};
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            if (auto s = value(v); !s) return Error{s.error()};
            if (!ToInt(v, o.frames) || o.frames < 0) return Error{"--frames needs a whole number, not " + v};
        } else if (a == "--seconds") {
            if (auto s = value(v); !s) return Error{s.error()};
            if (!ToDouble(v, o.seconds) || o.seconds < 0) return Error{"--seconds needs a number, not " + v};
        } else if (a == "--width" || a == "--height") {
            if (auto s = value(v); !s) return Error{s.error()};
            int n = 0;
            if (!ToInt(v, n) || n < 64 || n > 8192) return Error{a + " needs a size from 64 to 8192, not " + v};
            (a == "--width" ? o.width : o.height) = n;
        } else if (a == "--set") {
            if (auto s = value(v); !s) return Error{s.error()};
            // The '=' test comes first, so v is not empty when front() is read. "key=" passes with
            // an empty value; "=3" does not.
            if (v.find('=') == std::string::npos || v.front() == '=') return Error{"--set needs key=value, not " + v};
            o.sets.push_back(v);
        } else if (a == "--screenshot" || a == "--settings" || a == "--data" || a == "--assets" || a == "--font" ||
                   a == "--input-script" || a == "--dump-scene" || a == "--scene") {
            if (auto s = value(v); !s) return Error{s.error()};
            // Catches "--data=", whose inline value has no characters.
            if (v.empty()) return Error{a + " needs a value"};
            // The last arm is --scene, so an option added to the condition above needs an arm here
            // too, or its value lands in startScene.
            std::string& target = a == "--screenshot"     ? o.screenshot
                                  : a == "--settings"     ? o.settingsFile
                                  : a == "--data"         ? o.dataDir
                                  : a == "--assets"       ? o.assetsDir
                                  : a == "--font"         ? o.fontPath
                                  : a == "--input-script" ? o.inputScript
                                  : a == "--dump-scene"   ? o.dumpScene
                                                          : o.startScene;
            target = v;
        } else {
            return Error{"unknown option " + args[i]};
        }
    }
    return o;
}

}  // namespace mj
