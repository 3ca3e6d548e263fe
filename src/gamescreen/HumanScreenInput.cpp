#include "gamescreen/HumanCountry.h"
#include "graphics/Drawable.h"

bool CHumanCountry::IsStandardSidebarPage() const
{
    switch (sidebar_page) {
    case 15: case 16: case 20: case 22: case 23: return false;
    default: return true;
    }
}

void CHumanCountry::RequestPause(bool pause)
{
    if (pause) {
        pauseCount.fetch_add(1);
        return;
    }
    // A release without a request leaves the count at 0, so a later request still pauses.
    if (pauseCount.fetch_sub(1) <= 1)
        pauseCount.store(0);
}

int32_t CHumanCountry::HandlePanelInput(CKVEvent* event)
{
    if (!transient_panel)
        return 0;
    const int32_t answer = transient_panel->HandleEvent(event);
    if (answer != 1)
        return answer;
    delete transient_panel;
    transient_panel = nullptr;
    return 3;
}

int32_t CHumanCountry::HandleTutorialInput(CKVEvent* event)
{
    (void)event;
    return 0;
}
