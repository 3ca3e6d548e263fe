/*
 * Runs the list of info overlays: events go through the whole list and finished elements are
 * deleted on the way, while drawing follows list order. The global pointer keeps
 * CreateInfoOverlayManager from making a second manager.
 */
#include "gamescreen/overlays/InfoOverlayManager.h"

#include "graphics/DrawList.h"

CInfoOverlayManager* InfoOverlayManager = nullptr;

CInfoOverlayManager::CInfoOverlayManager() : CDrawable("info-overlays") {}

CInfoOverlayManager::~CInfoOverlayManager()
{
    // Done first, so that the draw list keeps no pointer to a deleted manager.
    if (DrawList)
        DrawList->Remove(this);
    for (auto* n = elements.head; n; n = n->next)
        delete n->value;
    elements.RemoveAll();
    if (InfoOverlayManager == this)
        InfoOverlayManager = nullptr;
}

int32_t CInfoOverlayManager::HandleEvent(CKVEvent* event)
{
    for (auto* n = elements.head; n;) {
        // Read before the element can be unlinked and deleted, so the walk doesn't depend on a
        // removed node.
        auto* next = n->next;
        CInfoElement* element = n->value;
        if (element->HandleEvent(event) == 1) {
            elements.Remove(element);
            delete element;
        }
        n = next;
    }
    return 0;
}

int32_t CInfoOverlayManager::Draw(int32_t argument)
{
    (void)argument;
    for (auto* n = elements.head; n; n = n->next)
        n->value->Draw(0);
    return 0;
}

void CreateInfoOverlayManager()
{
    if (InfoOverlayManager)
        return;
    InfoOverlayManager = new CInfoOverlayManager();
    if (DrawList)
        DrawList->Insert(InfoOverlayManager, 3000, 0);
}

// The destructor resets the global pointer, so the manager can be created again afterwards.
void DestroyInfoOverlayManager() { delete InfoOverlayManager; }
