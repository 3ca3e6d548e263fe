#include "engine/GameTimer.h"
#include "gamescreen/ChatBox.h"
#include "gamescreen/Console.h"
#include "gamescreen/FloatingMessage.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "ui/Button.h"

CConsole* Console = nullptr;
uint8_t ConsoleHandsOff = 0;
int32_t ChatAudience = 0;

namespace {
int64_t RawNow() { return GameTimer ? int64_t(GameTimer->rawTicks.load()) : 0; }
}  // namespace

CFloatingMessage::CFloatingMessage(int32_t duration, const char* shown)
    : deadline(RawNow() + 70 * int64_t(duration)), text(shown ? shown : "")
{
}

int32_t CFloatingMessage::HandleEvent(CKVEvent*) { return RawNow() >= deadline ? 1 : 0; }

CButton* CInterfaceButtonSet::GetButton(int32_t id) const
{
    for (CButton* b : buttons)
        if (b && b->id == id)
            return b;
    return nullptr;
}
