/*
 * Hands out SDL_ttf fonts by pixel size and weight from a short list kept in one FontState, which
 * has no lock. Get returns an exact match, else resizes the least recently used font of that
 * weight once four are open, else opens the file. Bold requests first pass through HasBoldFace,
 * which picks a face of the bold file once and remembers it, and fall back to regular without one.
 * Changing either path closes every open font, so pointers obtained earlier must not be used
 * afterwards.
 */
#include "platform/render/fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <set>
#include <string_view>
#include <utility>

#include "platform/core/log.h"

namespace mj {
namespace {

// Fonts open per face: each holds a whole copy of the face (megabytes for a
// CJK one), so past this many a font is moved to the size asked for instead.
constexpr std::size_t kFontsPerFace = 4;

struct OpenFont {
    TTF_Font* font = nullptr;
    // The current size, rewritten when Get resizes the font.
    int size = 0;
    bool bold = false;
    // The value of FontState::uses at the last Get, a counter and not a time.
    long lastUsed = 0;
};

struct FontState {
    std::string path = Fonts::kDefaultPath;
    std::string boldPath = Fonts::kDefaultBoldPath;
    long boldFace = -1;  // face index of the bold file; -1: not looked at yet, -2: none usable
    std::vector<OpenFont> open;
    long uses = 0;
    std::set<std::string> failedPaths;

    // The pointer goes into `open`, so it holds only until a font is added or the list is cleared.
    OpenFont* Find(int size, bool bold) {
        for (auto& f : open) {
            if (f.size == size && f.bold == bold) return &f;
        }
        return nullptr;
    }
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

TTF_Font* Open(const std::string& path, int pixelSize, long face) {
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, face);
    // insert reports true only for a new path, which keeps repeated failures out of the log.
    if (!font && S().failedPaths.insert(path).second) {
        Log::Error("cannot open the font " + path + ": " + TTF_GetError());
    }
    return font;
}

// The collection's Simplified Chinese face ("... SC ..."), else its first.
long FindBoldFace(const std::string& path) {
    TTF_Font* first = Open(path, 16, 0);
    if (!first) return -2;
    long faces = TTF_FontFaces(first);
    TTF_CloseFont(first);
    for (long i = 0; i < std::min(faces, 32L); ++i) {
        TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 16, i);
        if (!f) continue;
        const char* family = TTF_FontFaceFamilyName(f);
        bool sc = family && std::string_view(family).find(" SC") != std::string_view::npos;
        // "Noto Sans Mono CJK SC" contains " SC" as well, so the monospaced face has to be ruled
        // out by name.
        bool mono = family && std::string_view(family).find("Mono") != std::string_view::npos;
        // `family` belongs to the font, so both searches must come before this close.
        TTF_CloseFont(f);
        if (sc && !mono) return i;
    }
    return 0;
}

}  // namespace

void Fonts::SetPath(std::string path) {
    CloseAll();
    S().path = path.empty() ? std::string(kDefaultPath) : std::move(path);
}

std::string Fonts::path() { return S().path; }

Status Fonts::CanOpen(const std::string& path) {
    if (!EnsureTtf()) return Error{std::string("the font library did not start: ") + TTF_GetError()};
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), 16, 0);
    if (!font) return Error{"cannot open the font " + path + ": " + TTF_GetError()};
    TTF_CloseFont(font);
    return {};
}

void Fonts::SetBoldPath(std::string path) {
    CloseAll();
    S().boldPath = path.empty() ? std::string(kDefaultBoldPath) : std::move(path);
    // Back to "not looked at yet", so the next bold request searches the new file.
    S().boldFace = -1;
}

std::string Fonts::boldPath() { return S().boldPath; }

bool Fonts::HasBoldFace() {
    auto& s = S();
    if (s.boldFace == -1) {
        // boldFace stays -1 here, so a later call tries again; a failed search stores -2 and is
        // not repeated.
        if (!EnsureTtf()) return false;
        s.boldFace = FindBoldFace(s.boldPath);
        if (s.boldFace < 0) Log::Warning("no bold face: bold text uses the regular one");
    }
    return s.boldFace >= 0;
}

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
    // Sizes 2 and 4 therefore share one entry, as do 400 and 500.
    pixelSize = std::clamp(pixelSize, 4, 400);
    auto& s = S();
    if (bold && !HasBoldFace()) bold = false;
    if (OpenFont* f = s.Find(pixelSize, bold)) {
        f->lastUsed = ++s.uses;
        return f->font;
    }
    std::size_t ofFace = 0;
    OpenFont* oldest = nullptr;
    for (auto& f : s.open) {
        // The limit is counted per weight, so bold text does not push out regular fonts.
        if (f.bold != bold) continue;
        ++ofFace;
        if (!oldest || f.lastUsed < oldest->lastUsed) oldest = &f;
    }
    // With regular 12, 14, 16 and 18 open and 12 used longest ago, asking for 20 turns the 12 font
    // into the 20 one; a pointer kept from the earlier Get now draws at 20. If resizing fails, a
    // further font is opened below.
    if (oldest && ofFace >= kFontsPerFace && TTF_SetFontSize(oldest->font, pixelSize) == 0) {
        oldest->size = pixelSize;
        oldest->lastUsed = ++s.uses;
        return oldest->font;
    }
    if (!EnsureTtf()) return nullptr;
    TTF_Font* font = bold ? Open(s.boldPath, pixelSize, s.boldFace) : Open(s.path, pixelSize, 0);
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    s.open.push_back({font, pixelSize, bold, ++s.uses});
    return font;
}

bool Fonts::IsOpen(int pixelSize, bool bold) {
    // The same fallback and clamp as in Get, so the answer fits what Get would do.
    if (bold && !HasBoldFace()) bold = false;
    return S().Find(std::clamp(pixelSize, 4, 400), bold) != nullptr;
}

int Fonts::NearestOpen(int pixelSize, bool bold) {
    if (bold && !HasBoldFace()) bold = false;
    int best = 0;
    for (const auto& f : S().open) {
        if (f.bold != bold) continue;
        // On a tie the font earlier in the list wins: asked for 14 with 12 and then 16 listed, the
        // result is 12.
        if (!best || std::abs(f.size - pixelSize) < std::abs(best - pixelSize)) best = f.size;
    }
    return best;
}

int Fonts::LineHeight(int pixelSize) {
    TTF_Font* f = Get(pixelSize);
    // Without a font the size itself stands in, so layout still gets a height.
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

void Fonts::CloseAll() {
    auto& s = S();
    for (auto& f : s.open) TTF_CloseFont(f.font);
    s.open.clear();
}

}  // namespace mj
