#include "platform/render/fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "platform/log.h"

namespace mj {
namespace {

struct FontState {
    std::string path = Fonts::kDefaultPath;
    std::map<std::pair<int, bool>, TTF_Font*> open;
    std::set<std::string> failedPaths;
};

FontState& S() {
    static FontState* s = new FontState();
    return *s;
}

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("cannot start the font library: ") + TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace

void Fonts::SetPath(std::string path) {
    CloseAll();
    S().path = path.empty() ? std::string(kDefaultPath) : std::move(path);
}

std::string Fonts::path() { return S().path; }

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    auto key = std::make_pair(pixelSize, bold);
    auto& s = S();
    if (auto it = s.open.find(key); it != s.open.end()) return it->second;
    if (!EnsureTtf()) return nullptr;
    TTF_Font* font = TTF_OpenFontIndex(s.path.c_str(), pixelSize, 0);
    if (!font) {
        if (s.failedPaths.insert(s.path).second) {
            Log::Error("cannot open the font " + s.path + ": " + TTF_GetError());
        }
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    s.open[key] = font;
    return font;
}

int Fonts::LineHeight(int pixelSize) {
    TTF_Font* f = Get(pixelSize);
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

void Fonts::CloseAll() {
    auto& s = S();
    for (auto& [key, font] : s.open) TTF_CloseFont(font);
    s.open.clear();
}

}  // namespace mj
