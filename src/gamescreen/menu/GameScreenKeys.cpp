// The game screen's keys: the capital, stepping through the units, the chat, the resume box, the
// screenshot and the ten unit groups; and the answer to the quit question.
#include <vector>

#include "core/ObjectRegistry.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/menu/PauseDisplay.h"
#include "graphics/DirectSound.h"
#include "graphics/MapSprite.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "ui/InputState.h"
#include "units/Unit.h"

namespace {
constexpr int32_t kKeyHome = 16;
constexpr int32_t kKeyF1 = 255;
constexpr int32_t kKeyNextUnit = 260;
constexpr int32_t kKeyPreviousUnit = 261;
constexpr int32_t kKeyF11 = 266;
constexpr int32_t kKeyChat = 267;
constexpr int32_t kGroupStoredSound = 24;
constexpr int32_t kGroupRecalledSound = 25;

// A unit without a map sprite, or a null unit, gives the point (0, 0).
CPoint SpritePositionOf(const CUnit* unit)
{
    CPoint at{};
    if (unit && unit->mapSprite)
        unit->mapSprite->GetScreenPosition(&at);
    return at;
}

void CentreMapAt(const CPoint& at)
{
    CenterMapView(at.x, at.y);
    InvalidateMap();
}

// Groups store object ids instead of pointers, so a stored group may outlive its units; the ids
// are looked up again on recall.
bool GroupHolds(const CLinkedList<CObjectId>& group, const CObjectId& id)
{
    for (auto* n = group.head; n; n = n->next)
        if (!n->removed && n->value == id)
            return true;
    return false;
}
}  // namespace

int32_t CHumanCountry::HandleKey(CKVEvent* event)
{
    const int32_t code = ui::EventCode(event);
    if (code == kKeyHome) {
        const int32_t capital = GetEffectiveCapitalId();
        // Without a valid capital the view stays where it is, but the key still counts as handled.
        if (capital > 0 && IsProvinceIdInMap(capital)) {
            const CProvince* province = GetProvince(uint32_t(capital));
            CenterMapView(province->center_position[0], province->center_position[1]);
        }
        InvalidateMap();
        return 3;
    }
    if ((code == kKeyNextUnit || code == kKeyPreviousUnit) && !selection.IsEmpty()) {
        // The country's own order; the step wraps at both ends.
        std::vector<CUnit*> own;
        for (auto* n = units.head; n; n = n->next)
            if (!n->removed && n->value)
                own.push_back(n->value);
        // The step starts from the first selected unit. If that unit is not in this country's
        // list, nothing changes.
        CUnit* selected = selection.head ? selection.head->value : nullptr;
        for (size_t i = 0; i < own.size(); ++i) {
            if (own[i] != selected)
                continue;
            // With three units, next from index 2 gives 3 % 3 = 0, and previous from index 0 gives
            // (0 + 3 - 1) % 3 = 2. Adding the size first keeps the unsigned index from going below
            // zero.
            const size_t next = code == kKeyNextUnit ? (i + 1) % own.size() : (i + own.size() - 1) % own.size();
            CUnit* unit = own[next];
            DeselectAll();
            SelectUnit(unit);
            CentreMapAt(SpritePositionOf(unit));
            ShowSelectionPage();
            break;
        }
        return 0;
    }
    // Outside a network session the key falls through to the digit test below and is left
    // unhandled.
    if (code == kKeyChat && NetworkSessionActive())
        return OpenChatEntry();  // the open entry keeps its text and takes the focus again
    if (code == kKeyF1)
        return OpenResumeBox();
    if (code == kKeyF11) {
        CScreen::SaveScreenshot();
        return 3;
    }
    // The group keys work only while the lowest bit of MapDisplayFlags is set.
    if (code < '0' || code > '9' || !(MapDisplayFlags & 1u))
        return 0;
    const int32_t g = code - '0';
    CLinkedList<CObjectId>& group = unitGroups[g];
    if (ui::ShiftHeld()) {
        // Shift takes the group's members out of the selection and leaves the group as it is. They
        // are collected first because OnUnitDeselected changes the list being walked.
        std::vector<CUnit*> leaving;
        for (auto* n = selection.head; n; n = n->next)
            if (!n->removed && n->value && GroupHolds(group, n->value->GetId()))
                leaving.push_back(n->value);
        for (CUnit* unit : leaving)
            OnUnitDeselected(unit);
        ShowSelectionPage();
        return 3;
    }
    if (ui::CtrlHeld()) {
        // Ctrl replaces the group with the current selection, so an empty selection empties the
        // group.
        group.RemoveAll();
        for (auto* n = selection.head; n; n = n->next)
            if (!n->removed && n->value)
                group.AddTail(n->value->GetId());
        PlayEffect(kGroupStoredSound);
        return 3;
    }
    // Pressing the same digit again also centres the map on the selection. The test fails after
    // any other selection, because SelectUnit resets last_group_key to -1.
    if (g == last_group_key && !selection.IsEmpty()) {
        int64_t sumX = 0, sumY = 0;
        int32_t count = 0;
        for (auto* n = selection.head; n; n = n->next) {
            if (n->removed || !n->value)
                continue;
            CUnit* unit = n->value;
            ++count;
            if (unit->GetOwner() != this) {
                group.Remove(unit->GetId());
                continue;
            }
            // A land unit aboard a carrier is located by its carrier.
            const CPoint at = SpritePositionOf(unit->IsLandUnit() && unit->carrier ? unit->carrier : unit);
            sumX += at.x;
            sumY += at.y;
        }
        if (count > 0)
            CentreMapAt(CPoint{int32_t(sumX / count), int32_t(sumY / count)});
    }
    DeselectAll();
    for (auto* n = group.head; n; n = n->next) {
        if (n->removed)
            continue;
        // An id that no longer finds a unit gives null here and is passed over, as is a unit
        // already being deleted.
        auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(n->value));
        if (unit && !unit->deleting)
            SelectUnit(unit);
    }
    PlayEffect(kGroupRecalledSound);
    ShowSelectionPage();
    // This must follow the loop, since each SelectUnit call sets the key back to -1.
    last_group_key = g;
    return 3;
}

int32_t CHumanCountry::HandleQuestionAnswer(CKVEvent* event)
{
    // Other events, and answers whose value at offset 14 is not zero, leave the game running.
    if (!event || event->GetType() != _CKVEVT_QUESTIONBOX_OK_ || event->GetU32(14) != 0)
        return 3;
    ShowSidebarWindow(0);
    // The end is marked as confirmed before the end event goes out, so whatever handles the event
    // already finds the flag set.
    if (GameSession)
        GameSession->endConfirmed = 1;
    auto* end = new CKVEvent14(_CKVEVT_GAME_END_, kSystemReceiverId);
    // Only the host of a network session sends the end event; a joined player or a local game
    // routes it instead.
    if (NetworkSessionActive() && DirectPlaySession->isHost)
        SendEventNow(end);
    else
        RouteEventNow(end);
    return 3;
}
