/*
 * Lets the player pick one unit to hand over, and words the question about refusing a country's
 * forces. The unit list is filled on construction and again when an event finds a row whose unit
 * is gone. The selected row is the only record of the pick: confirming, the line under the list
 * and the page all read it through the same getter.
 */
#include "windows/diplomacy/ExpeditionaryForceDialog.h"

#include "core/Format.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "ui/ListBox.h"
#include "units/Unit.h"
#include "windows/units/UnitRow.h"

namespace {

CCountry* ForcePlayer() { return HumanCountry ? static_cast<CCountry*>(HumanCountry.get()) : nullptr; }

// Deletes the rows, which the list does not do itself here, and then clears the three row pointers
// that would otherwise still refer to deleted rows.
void DeleteExpeditionRows(CListBox& list)
{
    for (auto* n = list.head; n; n = n->next)
        delete n->value;
    list.RemoveAll();
    list.first_visible = nullptr;
    list.active = nullptr;
    list.selected = nullptr;
}

}  // namespace

CExpeditionaryForceDialog::CExpeditionaryForceDialog(uint32_t code, uint32_t target, const char* picture)
    : CDiplomaticActionDialog(code, target, picture)
{
    unit_list = new CListBox(224, 130, 0, 0);
    unit_list->SetTarget(CScreen::backBuffer);
    // The pick stays while the player clicks elsewhere, on OK among others.
    unit_list->click_clears_selection = 0;
    FillUnitList();
}

CExpeditionaryForceDialog::~CExpeditionaryForceDialog()
{
    DeleteExpeditionRows(*unit_list);
    delete unit_list;
}

// Rebuilds every row, so an earlier pick is lost and the player has to choose again.
void CExpeditionaryForceDialog::FillUnitList()
{
    DeleteExpeditionRows(*unit_list);
    if (CCountry* player = ForcePlayer())
        for (auto* n = player->units.head; n; n = n->next) {
            CUnit* unit = n->value;
            // Units the player owns but another country controls are left out, as are naval units.
            if (unit && unit->GetController() == player && !unit->IsNavalUnit())
                unit_list->AddTail(new CUnitRow(unit, unit_list));
        }
    unit_list->ScrollToTop();
    unit_list->ForgetSelection();
}

// No selection makes the cast yield null, and a row may outlive its unit, so callers must expect
// null in both cases.
CUnit* CExpeditionaryForceDialog::GetExpeditionaryUnit()
{
    auto* row = dynamic_cast<CUnitRow*>(unit_list->selected);
    return row ? row->GetUnit() : nullptr;
}

int32_t CExpeditionaryForceDialog::HandleEvent(CKVEvent* event)
{
    // Stale rows are replaced before the list sees the event, so that a click cannot pick one.
    for (auto* n = unit_list->head; n; n = n->next)
        if (!static_cast<CUnitRow*>(n->value)->GetUnit()) {
            FillUnitList();
            // The refill has deleted the nodes this loop walks, so it must stop here.
            break;
        }
    // A nonzero answer means the list used the event, and the dialog's own handling is skipped.
    if (const int32_t answer = unit_list->HandleEvent(event))
        return answer;
    return CVisual::HandleEvent(event);
}

const char* CExpeditionaryForceDialog::GetTooltip(int32_t px, int32_t py)
{
    return unit_list->ContainsPoint(px, py) ? unit_list->GetTooltipText1(px, py) : nullptr;
}

const char* CExpeditionaryForceDialog::GetSecondTooltip(int32_t px, int32_t py)
{
    return unit_list->ContainsPoint(px, py) ? unit_list->GetTooltipText2(px, py) : nullptr;
}

int32_t CExpeditionaryForceDialog::Draw(int32_t argument)
{
    SetTarget(CScreen::backBuffer);
    // Calls the plain visual's draw, which leaves out the closing question of the base dialog.
    CVisual::Draw(argument);
    CCountry* target = GetTargetCountry();
    if (!target)
        return 0;
    const int32_t w = GetWidth();
    char text[512];
    FormatText(text, sizeof text, TextDB.GetText("SEND_EXP_TITLE"), target->GetName());
    DrawDiplomaticTextBox(text, "eurostilecond24bold.bmp", 0xFFFF, true, x + 16, y + 36);
    unit_list->SetTarget(CScreen::backBuffer);
    unit_list->SetPosition(x + 68, y + 98);
    unit_list->Draw(argument);
    // The buffer is free again, as the title has already been drawn from it.
    if (CUnit* unit = GetExpeditionaryUnit()) {
        FormatText(text, sizeof text, TextDB.GetText("EXP_SEND"), unit->GetName());
        if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp"))
            font->DrawTextCenteredAlt(text, x + w / 2, y + 244, CScreen::backBuffer, RgbToPixel16(255, 255, 255));
    }
    return 0;
}

int32_t CRefuseForcesDialog::Draw(int32_t argument)
{
    CDiplomaticActionDialog::Draw(argument);
    CCountry* target = GetTargetCountry();
    CCountry* player = ForcePlayer();
    if (!target || !player || target_country >= uint32_t(kCountryTableSize))
        return 0;
    // A set flag means the target's forces are refused now, so the question asks about needing
    // them after all; otherwise it asks about turning them away.
    const bool refused = player->expeditionary_refusals[target_country] != 0;
    char text[512];
    FormatText(text, sizeof text, TextDB.GetText(refused ? "DO_WE_NEED" : "WE_DONT_WANT"), target->GetName());
    DrawDiplomaticTextBox(text, "eurostilecond24bold.bmp", 0xFFFF, true, x + 16, y + 36);
    return 0;
}
