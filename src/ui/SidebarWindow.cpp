/*
 * Builds the pictures and the two navigation buttons a sidebar page shares, and deletes them with
 * the page. Events reach the buttons through HandleNavigation, which turns a click into the
 * virtual OnForward or OnBack, while other button ids travel on to the owner's listener. The
 * static helpers keep no state of their own: they fill a portrait slot, turn an espionage level
 * into a text key, or send merge and disband requests for empty units.
 */
#include "ui/SidebarWindow.h"

#include <cstdio>
#include <string>

#include "core/ModFolder.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/Minister.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/Palette.h"
#include "platform/Files.h"
#include "ui/Button.h"
#include "ui/ButtonGroup.h"
#include "units/Leader.h"
#include "units/Unit.h"

CSidebarWindow::CSidebarWindow(CHumanCountry* newOwner) : CVisual("gfx\\interface\\middle.bmp"), owner(newOwner)
{
    rating_marks = new CVisual("gfx\\interface\\prickar.bmp");
    rating_marks->SetFrameCount(5);
    symbols = new CVisual("gfx\\interface\\symbols.bmp");
    symbols->SetFrameCount(7);
    bar = new CVisual("gfx\\interface\\balk.bmp");
    update_pending = 0;
    main_panel = new CVisual("gfx\\interface\\sidebar_bg.bmp");
    forward_button = new CButton("gfx\\interface\\forward.bmp", 0, 46);
    forward_button->solid = 1;
    back_button = new CButton("gfx\\interface\\back.bmp", 0, 44);
    back_button->solid = 1;
    list_header = new CVisual("gfx\\interface\\bg_listheader.bmp");
}

CSidebarWindow::~CSidebarWindow()
{
    delete forward_button;
    delete back_button;
    delete list_header;
    delete main_panel;
    delete bar;
    delete symbols;
    delete rating_marks;
}

int32_t CSidebarWindow::Draw(int32_t argument)
{
    main_panel->SetPosition(0, 96);
    main_panel->Draw(argument);
    return 0;
}

int32_t CSidebarWindow::HandleNavigation(CKVEvent* event)
{
    if (IsNavigationLocked())
        return 0;
    // Forward is asked first, and back sees the event only when forward answered 0, so one event
    // cannot work both buttons.
    int32_t answer = forward_button->HandleEvent(event);
    bool backOffered = false;
    if (!answer) {
        answer = back_button->HandleEvent(event);
        backOffered = true;
    }
    // The back button's flag is read only when it saw this event: an older one would call again.
    if (forward_button->clicked)
        OnForward();
    else if (backOffered && back_button->clicked)
        OnBack();
    return answer;
}

int32_t CSidebarWindow::DrawNavigationButtons(CImage*, int32_t atY)
{
    // The offsets count from the page's own x, so the buttons follow a page that is moved; the
    // height comes from the caller.
    forward_button->SetPosition(x + 240, atY);
    back_button->SetPosition(x + 4, atY);
    back_button->Draw(0);
    forward_button->Draw(0);
    return 0;
}

void CSidebarWindow::OnButtonPressed(int32_t id)
{
    if (id >= 58 && id <= 63)
        return;
    if (owner && owner->button_listener)
        owner->button_listener->OnButtonPressed(id);
}

void CSidebarWindow::CreatePortraitButton(CButton*& slot, const char* path)
{
    // The old button dies here, so a copy of the slot's pointer kept elsewhere must not be used
    // after this call.
    delete slot;
    slot = nullptr;
    const char* picture = kPlaceholderPortrait;
    if (path && path[0] != '\0') {
        bool present = false;
        // The files are opened only to learn whether they exist. Whichever copy is found, the
        // button receives the path without the mod folder; when neither opens, the placeholder
        // stays.
        if (ModFolder[0] != '\0') {
            const std::string modPath = std::string(ModFolder) + "\\" + path;
            if (FILE* f = plat::OpenFile(modPath.c_str(), "rb")) {
                std::fclose(f);
                present = true;
            }
        }
        if (!present)
            if (FILE* f = plat::OpenFile(path, "rb")) {
                std::fclose(f);
                present = true;
            }
        if (present)
            picture = path;
    }
    auto* button = new CShadedButton(picture, 0, -1);
    button->SetPalette(::GetPalette(kPortraitPalette));
    slot = button;
}

void CSidebarWindow::CreatePersonPortrait(CButton*& slot, const CLeader* leader)
{
    const std::string path = leader ? "gfx\\interface\\pics\\" + leader->picture + ".bmp" : std::string();
    CreatePortraitButton(slot, path.c_str());
}

void CSidebarWindow::CreatePersonPortrait(CButton*& slot, const CMinister* minister)
{
    // No minister leaves the path empty, which CreatePortraitButton answers with the placeholder.
    // Paths are cut at 127 characters.
    char path[128] = {};
    if (minister)
        std::snprintf(path, sizeof path, "gfx\\interface\\pics\\%s.bmp", minister->picture);
    CreatePortraitButton(slot, path);
}

const char* CSidebarWindow::SpyEstimateKey(SpyEstimate kind, int32_t level, char* out, size_t size)
{
    // The order must match SpyEstimate, because the enum value is the index into this table.
    static const char* const kPrefixes[] = {"SPY_INF",     "SPY_ARM",       "SPY_FIGHTER",  "SPY_BOMBER",
                                            "SPY_IND_EXT", "SPY_THEIR_SPY", "SPY_OWER_SPY", "SPY_SHIP",
                                            "SPY_SMALLSHIP", "SPY_CONV",    "SPY_RESOURCES"};
    // The unsigned cast turns a negative kind into a huge index, so the single comparison below
    // rejects both ends.
    const auto index = static_cast<size_t>(kind);
    if (!out || size == 0)
        return "";
    if (index >= std::size(kPrefixes)) {
        out[0] = '\0';
        return out;
    }
    // For example, Armour at level 8 falls in band 2 and gives "SPY_ARM_LVL2"; level 10 gives band
    // 3.
    const int band = level < 5 ? 0 : level <= 7 ? 1 : level <= 9 ? 2 : 3;
    std::snprintf(out, size, "%s_LVL%d", kPrefixes[index], band);
    return out;
}

const char* CSidebarWindow::GetSpyEstimateText(SpyEstimate kind, int32_t level)
{
    char key[64];
    return TextDB.GetText(SpyEstimateKey(kind, level, key, sizeof key));
}

namespace {
// A unit that is neither land, air nor naval matches nothing, so it is never merged.
bool SameKind(const CUnit* a, const CUnit* b)
{
    return (a->IsLandUnit() && b->IsLandUnit()) || (a->IsAirUnit() && b->IsAirUnit()) ||
           (a->IsNavalUnit() && b->IsNavalUnit());
}
}  // namespace

void CSidebarWindow::RemoveEmptyUnitsAt(CCountry* country, int32_t provinceId)
{
    // A list already being walked is left alone, so a nested call returns without sending any
    // request.
    if (!country || country->units.iterating)
        return;
    // Nodes marked as removed during the walk are skipped, and swept only after the flag is
    // cleared at the end.
    country->units.iterating = 1;
    for (auto* node = country->units.head; node; node = node->next) {
        CUnit* unit = node->value;
        if (node->removed || !unit || int64_t(unit->province) != int64_t(provinceId) ||
            unit->GetDivisionCount() >= 1 || unit->deleting)
            continue;
        CUnit* best = nullptr;
        // Starting from 0 with a strict comparison keeps other empty units from being chosen, and
        // the first of equals wins: with 3, 5 and 5 divisions, the first 5 is taken.
        int32_t most = 0;
        if (CUnitList* stack = unit->GetStackList())
            for (auto* s = stack->head; s; s = s->next) {
                CUnit* other = s->value;
                if (!other || other == unit || !SameKind(unit, other))
                    continue;
                if (other->GetDivisionCount() > most) {
                    most = other->GetDivisionCount();
                    best = other;
                }
            }
        if (best) {
            // The list ends with this block; the receiving unit goes in first and the empty one
            // second.
            CLinkedList<CUnit*> pair;
            pair.AddTail(best);
            pair.AddTail(unit);
            country->SendRequestMerge(&pair);
        } else {
            country->SendRequestDisbandUnit(unit);
        }
    }
    country->units.iterating = 0;
    country->units.RemoveMarkedNodes();
}
