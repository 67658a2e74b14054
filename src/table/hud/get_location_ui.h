// GetLocationUI: the table's location panel: one point per seated player, and the distance between every pair.
#pragma once

#include <string>
#include <vector>

#include "connection/records/table_messages.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace mj {

class GameObject;

// Names carry the layout: a point P, the line "P-Q" and the label "P-QText"
// of a pair (either order), and the point label "PText". Point i belongs to
// display seat i of the table controller.
class GetLocationUI : public Component {
public:
    inline static GetLocationUI* _instance = nullptr;

    std::vector<Handle<GameObject>> points;
    std::vector<Handle<GameObject>> lines;
    std::vector<Handle<GameObject>> distanceText;
    std::vector<Handle<GameObject>> pointsText;

    void Awake() override;
    void OnDestroy() override;

    // Asks the server for every seat's location ("responseGetRoomLocation").
    void RequestLocation();
    // Draws an "onGetRoomLocation" answer. An entry is drawn only when it
    // belongs to exactly one seated player, so points and entries stay paired;
    // a seat's later entries, and coordinates off the earth, are skipped, with
    // one log line for all skipped entries.
    void ShowLocationUI(const onGetRoomLocation& locations);
    void HideALL();
    // Every pair among the parallel lists, each once, in list order.
    void ShowDistance(std::vector<GameObject*> gos, std::vector<InfoItem> items);
    // Metres between two "latitude=longitude" entries (single precision, as
    // the server's peers compute it); 0 when either cannot be read.
    static float Disatcne(const InfoItem& a, const InfoItem& b);
    // "85米" below 1000 m, else whole kilometres: "1公里".
    static std::string DistanceLabel(int metres);

private:
    void ShowNamed(const std::vector<Handle<GameObject>>& list, const std::string& name, const std::string* text);
};

}  // namespace mj
