#include "table/hud/get_location_ui.h"

#include <charconv>
#include <cmath>

#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "platform/data/wire.h"
#include "table/base/tile_util.h"
#include "table/seats/player_node.h"

namespace mj {
namespace {

bool ReadDouble(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool HasCoordinates(const InfoItem& e) { return e.location && e.location->find('=') != std::string::npos; }

// Coordinates that read as numbers but are no place on earth (out of range);
// text that does not read as numbers is left to Disatcne, which gives 0.
bool OffTheEarth(const InfoItem& e) {
    auto parts = tiles::Split(e.location.value_or(""), '=', false);
    double lat = 0, lon = 0;
    if (parts.size() < 2) return false;
    bool latRead = ReadDouble(parts[0], lat), lonRead = ReadDouble(parts[1], lon);
    auto readsOff = [](const std::string& text, bool read, double value, double bound) {
        if (read) return std::fabs(value) > bound;
        double any = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), any);
        // A number too large for a double, or inf / nan, is a number off the earth.
        return (ec == std::errc::result_out_of_range && end == text.data() + text.size()) ||
               (ec == std::errc() && end == text.data() + text.size() && !std::isfinite(any));
    };
    return readsOff(parts[0], latRead, lat, 90.0) || readsOff(parts[1], lonRead, lon, 180.0);
}

void SetChildText(GameObject* object, const std::string& text) {
    if (Text* t = object->GetComponentInChildren<Text>(true)) t->SetText(text);
}

}  // namespace

void GetLocationUI::Awake() {
    if (!_instance) _instance = this;
}

void GetLocationUI::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void GetLocationUI::RequestLocation() {
    TestLoom* loom = TestLoom::_instance;
    if (!loom) {
        Log::Warning("location request: no socket client");
        return;
    }
    loom->SocketSendMessage(wire::Line(responseGetRoomLocation{}));
}

void GetLocationUI::HideALL() {
    for (auto* list : {&points, &lines, &distanceText, &pointsText}) {
        for (auto& h : *list) {
            if (GameObject* o = h.get()) o->SetActive(false);
        }
    }
}

void GetLocationUI::ShowNamed(const std::vector<Handle<GameObject>>& list, const std::string& name,
                              const std::string* text) {
    for (const auto& h : list) {
        GameObject* o = h.get();
        if (!o || o->name() != name) continue;
        o->SetActive(true);
        if (text) SetChildText(o, *text);
    }
}

void GetLocationUI::ShowLocationUI(const onGetRoomLocation& locations) {
    Log::Info("ShowLocationUI");
    HideALL();
    std::vector<GameObject*> gos;
    std::vector<InfoItem> items;
    const std::vector<PlayerNode*> seats = PlayerNode::SeatsInDisplayOrder();
    if (locations.info) {
        // One entry per seated player, the first the server lists; at most one
        // point per seat, so at most the pairs of four seats are drawn.
        std::vector<bool> taken(points.size(), false);
        std::size_t unseated = 0, repeated = 0, offEarth = 0;
        for (const InfoItem& e : *locations.info) {
            int seat = -1, matches = 0;
            for (std::size_t i = 0; i < seats.size() && i < points.size(); ++i) {
                PlayerNode* node = seats[i];
                if (node && node->index == e.index && node->uid != 0) {
                    seat = static_cast<int>(i);
                    ++matches;
                }
            }
            GameObject* point = seat >= 0 ? points[seat].get() : nullptr;
            if (matches != 1 || !point) {
                ++unseated;
                continue;
            }
            if (taken[static_cast<std::size_t>(seat)]) {
                ++repeated;
                continue;
            }
            if (OffTheEarth(e)) {
                ++offEarth;
                continue;
            }
            taken[static_cast<std::size_t>(seat)] = true;
            Log::Info("添加位置节点排序:" + point->name());
            point->SetActive(true);
            gos.push_back(point);
            items.push_back(e);
        }
        std::size_t skipped = locations.info->size() - gos.size();
        if (skipped > 0) {
            Log::Warning("locations skipped: " + std::to_string(skipped) + " of " +
                         std::to_string(locations.info->size()) + " (" + std::to_string(unseated) + " without a seat, " +
                         std::to_string(repeated) + " repeated, " + std::to_string(offEarth) +
                         " not a latitude and longitude)");
        }
    }
    if (items.empty()) return;
    bool coordinates = HasCoordinates(items[0]) || (items.size() > 1 && HasCoordinates(items[1]));
    if (coordinates) {
        ShowDistance(gos, items);
        return;
    }
    for (std::size_t k = 0; k < gos.size(); ++k) {
        ShowNamed(pointsText, gos[k]->name() + "Text", nullptr);
        SetChildText(gos[k], items[k].location.value_or(""));
    }
}

void GetLocationUI::ShowDistance(std::vector<GameObject*> gos, std::vector<InfoItem> items) {
    std::size_t n = std::min(gos.size(), items.size());
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
            const std::string p = gos[a]->name(), q = gos[b]->name();
            int d = static_cast<int>(Disatcne(items[a], items[b]));
            Log::Info(p + " " + q + " " + std::to_string(d));
            std::string label = DistanceLabel(d);
            ShowNamed(distanceText, p + "-" + q + "Text", &label);
            ShowNamed(distanceText, q + "-" + p + "Text", &label);
            ShowNamed(lines, p + "-" + q, nullptr);
            ShowNamed(lines, q + "-" + p, nullptr);
        }
    }
}

std::string GetLocationUI::DistanceLabel(int metres) {
    if (metres < 1000) return std::to_string(metres) + "米";
    return std::to_string(metres / 1000) + "公里";
}

float GetLocationUI::Disatcne(const InfoItem& a, const InfoItem& b) {
    auto pa = tiles::Split(a.location.value_or(""), '=', false);
    auto pb = tiles::Split(b.location.value_or(""), '=', false);
    double a1, a2, b1, b2;
    if (pa.size() < 2 || pb.size() < 2 || !ReadDouble(pa[0], a1) || !ReadDouble(pa[1], a2) || !ReadDouble(pb[0], b1) ||
        !ReadDouble(pb[1], b2)) {
        Log::Error("无法解析数据");
        return 0;
    }
    float dx = static_cast<float>(a1 * 85390) - static_cast<float>(b1 * 85390);
    float dy = static_cast<float>(a2 * 111000) - static_cast<float>(b2 * 111000);
    float dis = std::sqrt(dx * dx + dy * dy);
    if (!std::isfinite(dis)) {
        Log::Error("无法解析数据");
        return 0;
    }
    Log::Info("dis:" + std::to_string(dis));
    return dis;
}

}  // namespace mj
