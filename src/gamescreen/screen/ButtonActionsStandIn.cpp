// Until the interface buttons' own actions and layout come, a click goes to the listener the
// game set (if any) and the buttons stay where they are.
#include "gamescreen/HumanCountry.h"

void CHumanCountry::OnButtonPressed(int32_t id)
{
    if (button_listener && button_listener != this)
        button_listener->OnButtonPressed(id);
}

void CHumanCountry::ResetButtons() {}

void CHumanCountry::LayoutButtons() {}
