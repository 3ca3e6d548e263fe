// The one owner of the info overlays: a draw-list entry above the game screen that offers each
// element every event, deletes the finished ones and draws the rest.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "gamescreen/overlays/InfoElement.h"

class CInfoOverlayManager : public CDrawable, public CScreen {
public:
    CInfoOverlayManager();
    /** Leaves the draw list and deletes every element. */
    ~CInfoOverlayManager() override;

    /** Never consumes: 0. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    /** Takes ownership. */
    void Add(CInfoElement* element) { elements.AddTail(element); }
    /** Unlinks without deleting: the caller owns it again. */
    bool Remove(CInfoElement* element) { return elements.Remove(element); }

    CLinkedList<CInfoElement*> elements;
};

/** Start-up, once the draw list exists: the manager at depth 3000 with draw argument 0. */
void CreateInfoOverlayManager();
void DestroyInfoOverlayManager();

extern CInfoOverlayManager* InfoOverlayManager;
