// Writes the seed inputs of the fuzz targets: small files of each format the downloads reader takes,
// the shapes of hostile server lines for the framing and dispatch, and the cases that once broke them.
//   make_fuzz_seeds <folder>   (writes <folder>/fuzz_downloads/* and <folder>/fuzz_framing_dispatch/*)
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/data/texture.h"
#include "support/picture_bytes.h"
#include "support/wav_bytes.h"

namespace {

using mj::Bytes;

// Selector bytes of fuzz/downloads.cpp: the first byte picks the reader.
constexpr std::uint8_t kBundle = 0, kPicture = 1, kWav = 2, kMp3 = 3;

Bytes Picture(int w, int h) {
    mj::Texture t(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            t.SetPixel(x, y, (static_cast<std::uint32_t>(x * 37) << 24) | (static_cast<std::uint32_t>(y * 59) << 16) |
                                 0x8000FF);
        }
    }
    auto png = t.EncodeToPNG();
    return png ? png.value() : Bytes{};
}

Bytes Jpg(int w, int h) {
    mj::Texture t(w, h);
    t.Fill(0x336699FF);
    t.SetPixel(1, 1, 0xFFFFFFFF);
    auto jpg = t.EncodeToJPG(80);
    return jpg ? jpg.value() : Bytes{};
}

void Be32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}
void Le16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Le32(Bytes& b, std::uint32_t v) {
    Le16(b, v & 0xFFFF);
    Le16(b, v >> 16);
}
void Text(Bytes& b, const char* s) {
    for (; *s; ++s) b.push_back(static_cast<std::uint8_t>(*s));
}

// A PNG signature and IHDR chunk start declaring `w` x `h`, no pixel data.
Bytes PngHeader(std::uint32_t w, std::uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Be32(b, 13);
    Text(b, "IHDR");
    Be32(b, w);
    Be32(b, h);
    b.push_back(8);  // bit depth
    b.push_back(6);  // RGBA
    return b;
}

// 0.1 s of a 440 Hz square wave, 16-bit mono at 8 kHz.
Bytes Wav() {
    const std::uint32_t rate = 8000, samples = 800;
    Bytes b;
    Text(b, "RIFF");
    Le32(b, 36 + samples * 2);
    Text(b, "WAVE");
    Text(b, "fmt ");
    Le32(b, 16);
    Le16(b, 1);  // PCM
    Le16(b, 1);
    Le32(b, rate);
    Le32(b, rate * 2);
    Le16(b, 2);
    Le16(b, 16);
    Text(b, "data");
    Le32(b, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) Le16(b, (i / 9) % 2 ? 0x2000 : 0xE000);
    return b;
}

// Silent MPEG-1 layer III frames, 128 kbit/s at 44.1 kHz: a header and
// zeroed side information and data (417 bytes a frame).
Bytes Mp3(int frames) {
    Bytes b;
    for (int f = 0; f < frames; ++f) {
        Bytes frame = {0xFF, 0xFB, 0x90, 0xC4};
        frame.resize(417, 0);
        b.insert(b.end(), frame.begin(), frame.end());
    }
    return b;
}


// ---- server lines for the framing and dispatch ----

std::string Repeat(const std::string& piece, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += piece;
    return out;
}

std::string LocationEntry(int uid, int index, const std::string& location) {
    return "{\"uid\":" + std::to_string(uid) + ",\"index\":" + std::to_string(index) + ",\"location\":\"" +
           location + "\"}";
}

// Lines as the server sends them: each followed by "\r\n".
Bytes Lines(const std::vector<std::string>& lines) {
    Bytes b;
    for (const std::string& l : lines) {
        Text(b, l.c_str());
        Text(b, "\r\n");
    }
    return b;
}

// A zip archive in memory, as the resource bundles are.
Bytes Zip(const std::vector<std::pair<std::string, Bytes>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!source) return {};
    zip_source_keep(source);
    zip_t* z = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    if (!z) {
        zip_source_free(source);
        return {};
    }
    for (auto& [name, data] : entries) {
        zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
        if (s && zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) zip_source_free(s);
    }
    Bytes out;
    if (zip_close(z) == 0 && zip_source_open(source) == 0) {
        zip_source_seek(source, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(source);
        zip_source_seek(source, 0, SEEK_SET);
        if (size > 0) {
            out.resize(static_cast<std::size_t>(size));
            zip_source_read(source, out.data(), static_cast<zip_uint64_t>(size));
        }
        zip_source_close(source);
    } else {
        zip_discard(z);
    }
    zip_source_free(source);
    return out;
}

bool Write(const std::filesystem::path& folder, const std::string& name, std::uint8_t selector, const Bytes& body) {
    if (body.empty()) {
        std::fprintf(stderr, "make_fuzz_seeds: %s came out empty\n", name.c_str());
        return false;
    }
    Bytes b;
    b.push_back(selector);
    b.insert(b.end(), body.begin(), body.end());
    auto written = mj::Files::WriteBytes((folder / name).string(), b);
    if (!written) std::fprintf(stderr, "make_fuzz_seeds: %s\n", written.error().c_str());
    return static_cast<bool>(written);
}

// Table lines whose counts and lists a hostile server may inflate: the lowest int as a wall or location
// count, thousands of re-login entries, tens of thousands of restored discards, melds and hand entries, and
// winning and final hands of hundreds of thousands of tiles. For fuzz_framing_dispatch:
// a read-size byte, then the lines.
std::vector<std::pair<std::string, std::string>> TableSeeds() {
    const std::string entry =
        R"({"uid":1002,"isready":false,"index":1,"pos":0,"sum":25,"doubletype":0,"username":"a","head":"",)"
        R"("credit":100,"iszhuang":1,"doorsinfo":"5=1;7=4","bonelen":7,"oldbones":"28=34=9","readyrun":true,)"
        R"("readydismiss":false,"flower":0})";
    auto relogin = [](const std::string& fields, const std::string& other) {
        return R"({"method":"onReLogin","directTo":"main","uid":1001,"head":"","token":"T","username":"b",)"
               R"("ip":"","sex":1,"gold":"0","roomstatus":1,"zjidx":1,"gamecode":1,"boardNum":1,"roomcode":1,)"
               R"("roomname":"room_1002","maxusers":4,"onedice":2,"twodice":6,"threedice":0,"fourdice":0,)"
               R"("sideIdx":0,"leaveNum":0,"curpos":0,"curbone":17,"canhu":false,"cangang":false,"canpeng":true,)"
               R"("hasting":false,"bones":"1=2=3","fetchnumber":0,"circleTimes":2,"card":1,"reportTo":0,)"
               R"("anbones":"","pay":2,"roomway":1,"playway":1,"phone":"","truename":"","idcard":"","flag":"0",)" +
               fields + R"(,"other":[)" + other + "]}\r\n";
    };
    std::string many = entry;
    for (int i = 1; i < 3000; ++i) many += "," + entry;
    std::string discards = "28";
    for (int i = 1; i < 40000; ++i) discards += "=" + std::to_string(1 + i % 27);
    std::string longRow = entry;
    longRow.replace(longRow.find("28=34=9"), 7, discards);
    auto list = [](int n, char sep, const std::string& suffix) {
        std::string out;
        for (int i = 0; i < n; ++i) out += (i ? std::string(1, sep) : "") + std::to_string(1 + i % 27) + suffix;
        return out;
    };
    std::string junk = "x";
    for (int i = 1; i < 200000; ++i) junk += "=x";
    std::string manyMelds = entry;
    manyMelds.replace(manyMelds.find("5=1;7=4"), 7, list(100000, ';', "=4"));
    auto gameEnd = [](int roomway, const std::string& bone, const std::string& doors) {
        return R"({"method":"onGameEnd","roomway":)" + std::to_string(roomway) +
               R"(,"result":[{"pos":1,"hu":0,"sum":8,"score":8,"bone":")" + bone +
               R"(","hubone":"6","doorsNumber":0,"doorsinfo":")" + doors +
               R"("}],"score":[{"index":1,"uid":1001,"mouths":"0=0=1","score":8}]})"
               "\r\n";
    };
    return {
        {"relogin-left-int-min", relogin(R"("left":-2147483648)", entry)},
        {"fetch-left-int-min",
         R"({"method":"ShowUserFetchCanOper","pos":1,"boneVal":5,"hu":false,"angang":false,"bonelen":14,)"
         R"("left":-2147483648,"anbones":"","flower":0})"
         "\r\n"},
        {"room-join-loc-int-min",
         R"({"method":"onRoomJoin","status":1,"way":1,"dou":0,"pay":1,"maxusers":4,"loc":-2147483648,)"
         R"("playway":1,"roomstatus":0,"other":[]})"
         "\r\n"},
        {"relogin-3000-entries", relogin(R"("left":61)", many)},
        {"relogin-40000-discards", relogin(R"("left":61)", longRow)},
        {"relogin-100000-melds", relogin(R"("left":61)", manyMelds)},
        {"relogin-200000-junk-hand", [&] {
             std::string line = relogin(R"("left":61)", entry);
             return line.replace(line.find(R"("bones":"1=2=3")"), 15, R"("bones":")" + junk + "\"");
         }()},
        {"show-hu-300000-codes", R"({"method":"ShowUserHu","pos":1,"frompos":1,"huarr":")" + list(300000, '=', "") +
                                     R"(","boneVal":5})"
                                     "\r\n"},
        {"game-end-300000-codes", gameEnd(2, list(300000, '=', ""), "")},
        {"game-end-120000-melds", gameEnd(4, "9=9", list(120000, ';', "=4"))},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
        return 2;
    }
    std::filesystem::path folder = std::filesystem::path(argv[1]) / "fuzz_downloads";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "make_fuzz_seeds: %s\n", ec.message().c_str());
        return 1;
    }
    Bytes png = Picture(12, 9), jpg = Jpg(16, 16);
    Bytes text;
    Text(text, "{\"version\":3}");
    bool ok = true;
    ok &= Write(folder, "picture.png", kPicture, png);
    ok &= Write(folder, "picture.jpg", kPicture, jpg);
    // Sides whose product overflows a signed 64-bit count (26 bytes with the selector).
    Bytes overflow = PngHeader(0xFFFFFFFFu, 0xFFFFFFFFu);
    overflow.pop_back();
    ok &= Write(folder, "png-side-product-overflow", kPicture, overflow);
    ok &= Write(folder, "png-declares-8192x8192", kPicture, PngHeader(8192, 8192));
    // A stray RST0 before the real 16000x16000 frame, a 16x16 decoy where a length-reading walk lands.
    ok &= Write(folder, "jpg-rst0-hides-16000x16000", kPicture, mj::test::JpgWithDecoyFrame(0xD0, 16000, 16000, 16, 16));
    // Progressive: an honest one, and one of a scan past the limit.
    std::vector<std::uint8_t> pixels(16 * 16 * 4, 0x80);
    ok &= Write(folder, "jpg-progressive", kPicture, mj::test::EncodeJpg(16, 16, pixels, {.progressive = true}));
    ok &= Write(folder, "jpg-scan-past-the-limit", kPicture,
                mj::test::ProgressiveJpg(16, 16, 3, mj::test::JpgHeavyScans(3, mj::kMaxJpegScans + 1)));
    ok &= Write(folder, "bundle.zip", kBundle, Zip({{"dqds.jpg", jpg}, {"pics/hot.png", png}, {"version.txt", text}}));
    ok &= Write(folder, "clip.wav", kWav, Wav());
    // A data chunk that claims 4 GiB in a 1.6 KB file.
    Bytes claims = Wav();
    for (int k = 0; k < 4; ++k) claims[40 + k] = 0xFF;
    ok &= Write(folder, "wav-data-claims-4gib", kWav, claims);
    // Float samples whose data chunk holds no whole sample.
    Bytes stray(claims.begin(), claims.begin() + 44);
    stray[20] = 3;  // IEEE float
    stray[34] = 32;
    stray.push_back(0xE0);
    ok &= Write(folder, "wav-float-no-whole-sample", kWav, stray);
    stray[32] = 2;  // blocks of 2 bytes: one block, half a sample
    stray.push_back(0xFF);
    ok &= Write(folder, "wav-float-half-a-sample", kWav, stray);
    ok &= Write(folder, "clip.mp3", kMp3, Mp3(6));
    // Voice clips longer than a voice message: MPEG 1 layer III 32 kbit/s at 48 kHz, MPEG 2.5 8 kbit/s at 8 kHz,
    // and a WAV whose data chunk claims two hours at 8 kHz.
    ok &= Write(folder, "mp3-48khz-long", kMp3, mj::test::MpegFrames(0xFB, 0x14, 96, 2000));
    ok &= Write(folder, "mp3-8khz-long", kMp3, mj::test::MpegFrames(0xE3, 0x18, 72, 2000));
    Bytes twoHours = Wav();
    const std::uint32_t claimed = 8000 * 2 * 7200;
    for (int k = 0; k < 4; ++k) twoHours[40 + k] = static_cast<std::uint8_t>(claimed >> (8 * k));
    ok &= Write(folder, "wav-claims-two-hours", kWav, twoHours);
    // Long clips whose headers make them look short: a byte rate of 4 GB a second, and free-format
    // MPEG frames (no bitrate in the header) after a normal start.
    ok &= Write(folder, "wav-byte-rate-claims-4gb", kWav, mj::test::WavClaimingByteRate(20.0, 0xFFFFFFFFu, 8));
    ok &= Write(folder, "mp3-free-format-tail", kMp3, mj::test::Mp3WithFreeFormatTail(9, 2000));

    // Hostile server lines, for the framing and dispatch target (its first byte picks the read size).
    std::filesystem::path lines = std::filesystem::path(argv[1]) / "fuzz_framing_dispatch";
    std::filesystem::create_directories(lines, ec);
    if (ec) {
        std::fprintf(stderr, "make_fuzz_seeds: %s\n", ec.message().c_str());
        return 1;
    }
    constexpr std::uint8_t kWholeReads = 63, kShortReads = 6;
    std::string info = LocationEntry(1, 0, "30.0=120.0") + "," + LocationEntry(2, 1, "1e308=-1e308");
    for (int k = 0; k < 300; ++k) info += "," + LocationEntry(1, 0, "31.0=121.0");
    for (int k = 0; k < 300; ++k) info += "," + LocationEntry(100 + k, 4 + k, "nan=inf");
    ok &= Write(lines, "location-repeats-and-off-earth", kWholeReads,
                Lines({"{\"info\":[" + info + "],\"method\":\"onGetRoomLocation\"}"}));
    ok &= Write(lines, "chat-line-64k", kWholeReads,
                Lines({"{\"method\":\"onShowWords\",\"index\":1,\"words\":\"" + Repeat("碰", 20000) + "\"}"}));
    ok &= Write(lines, "player-name-64k", kWholeReads,
                Lines({"{\"method\":\"onUserJoin\",\"uid\":7,\"uname\":\"" + Repeat("n", 65536) +
                       "\",\"head\":0,\"credit\":0,\"pos\":2}"}));
    std::vector<std::string> flood;
    for (int k = 0; k < 100; ++k) {
        flood.push_back("{\"method\":\"onShowWords\",\"index\":1,\"words\":\"" + std::to_string(k) + "\"}");
        flood.push_back("{\"method\":\"PlayerTalk\",\"uid\":101,\"val\":\"v" + std::to_string(k) + ".mp3\"}");
    }
    ok &= Write(lines, "chat-and-voice-flood", kWholeReads, Lines(flood));
    Bytes pieces;
    for (int k = 0; k < 2000; ++k) {
        pieces.push_back('x');
        pieces.push_back(0);
    }
    ok &= Write(lines, "unreadable-pieces", kShortReads, pieces);
    Bytes between = Lines({"{\"method\":\"onShowTime\",\"index\":1}"});
    Text(between, "x");
    between.push_back(0);
    Text(between, "[1,2]\r\n{\"method\":\"onShowTime\",\"index\":2}\r\n");
    ok &= Write(lines, "unreadable-between-good-lines", kShortReads, between);
    for (const auto& [name, body] : TableSeeds()) {
        ok &= Write(lines, name, kWholeReads, Bytes(body.begin(), body.end()));
    }
    return ok ? 0 : 1;
}
