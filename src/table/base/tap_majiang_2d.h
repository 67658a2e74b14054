// TapMajiang_2D: tap-tap and drag-up discards of the own hand and drawn tiles.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/ui/pointer.h"

namespace mj {

// A tap raises the tile to local y 20 (the tile raised before drops to 4); a
// second tap on the raised tile, or a drag released above a quarter of the
// screen height, sends "responseUserOutBone" with the tile's code (its object
// name) through the live socket client. One tile object sends its discard
// once per turn: after it was sent, further taps and drags of it send nothing
// until NewTurn() (the own seat draws or melds, or the table is restored). The
// hold lasts only while an answer may still come: when the server has not
// shown the own discard (DiscardShown) within kResendSeconds, it was refused
// or lost, and the tile may send again.
class TapMajiang_2D : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    static constexpr float kRaisedY = 20.0f;
    static constexpr float kRestY = 4.0f;
    static constexpr float kMoveSeconds = 0.2f;
    static constexpr double kResendSeconds = 3.0;

    // The tile last raised by a tap; reads empty once that tile is gone.
    static Handle<GameObject> preBone;
    // A tile is being dragged (the own drawn-tile slot holds still meanwhile).
    static bool isDrag;
    bool useDrag = true;

    void Start() override;

    void MyClick(PointerEventData& data);
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    bool AcceptsPointerEvent(PointerEventType type) const override;
    // Moves the tile to the pointer, on the plane of its rectangle.
    void SetDraggedPosition(PointerEventData& eventData);

    // The discard request of this tile, when it was not sent already this turn.
    void SendOutBone();
    bool sentThisTurn() const;
    // A new turn of the own seat: every tile may send its discard again.
    static void NewTurn();
    // The server showed the own seat's discard: the tiles sent this turn stay held until NewTurn().
    static void DiscardShown();
    // Clears the shared state (tests, new scenes).
    static void ResetShared();

private:
    static unsigned long& TurnCounter();
    static unsigned long& ShownInTurn();  // TurnCounter() + 1 once this turn's discard was shown
    unsigned long sentInTurn_ = 0;  // 0: not sent; else TurnCounter() + 1 when sent
    double sentAt_ = 0;             // game time of the send
};

}  // namespace mj
