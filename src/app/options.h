// Command-line options of the mahjong-client executable.
#pragma once

#include <string>
#include <vector>

#include "platform/core/result.h"

namespace mj {

struct ClientOptions {
    bool headless = false;        // off screen, fixed 1/60 s frames as fast as possible
    int frames = -1;              // stop after this many frames (< 0: no limit)
    double seconds = -1;          // stop after this much game time (< 0: no limit)
    std::string screenshot;       // written after the last frame
    std::string settingsFile;     // JSON settings, below the --set values
    std::string dataDir;          // persistent data folder
    std::string assetsDir;        // streaming assets folder
    std::string fontPath;         // the CJK font file
    std::vector<std::string> sets;  // "key=value", in order
    int width = 1280;
    int height = 720;
    std::string inputScript;      // events to inject at game times
    std::string dumpScene;        // scene tree JSON, written at exit (and on F12)
    std::string startScene = "roomMenu";
    bool help = false;
};

// Parses the arguments after the program name.
Result<ClientOptions> ParseClientOptions(const std::vector<std::string>& args);
std::string ClientUsage();

}  // namespace mj
