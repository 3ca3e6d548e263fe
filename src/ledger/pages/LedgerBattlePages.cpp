/*
 * Fills three tables from the game's records: ships sunk, and the player's land and naval battles.
 * The battle pages share FillBattles, which picks the records and the cells by its naval flag.
 * Cells are put into a row by position, so the order of the Put calls must follow the AddColumn
 * calls in the constructors. The loss cells keep the ids of the sunk ships, and the naval page's
 * tooltip reads them back to list the names.
 */
#include "ledger/pages/LedgerBattlePages.h"

#include <cstdio>
#include <cstring>

#include "combat/BattleHistory.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/LocalPlayer.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "ledger/pages/LedgerPageKit.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Never null, which matters in the tooltip, where the result goes to a %s.
const char* TypeShortName(int32_t type)
{
    const char* name = GetDivisionTypeShortName(type);
    return name ? name : "";
}

// Gives null for a null id, for an object that is gone and for one that is not a division, so
// callers must test the result.
CDivision* ExistingDivision(const CObjectId& id)
{
    return id.IsNull() ? nullptr : dynamic_cast<CDivision*>(FindDynamicObject(id));
}

/** The battle's place by its province id; a saved id outside the map names nothing. */
const char* BattlePlace(const CBattleRecord& battle)
{
    return battle.province.kind == kKindProvince ? ledger::ProvinceName(battle.province.id) : "";
}

// Refresh comes after the last AddUnit, so it works on the complete set of ships.
CLedgerUnitPairCell* LossesCell(const CBattleSideRecord& side)
{
    auto* cell = new CLedgerUnitPairCell();
    for (auto* n = side.sunk.head; n; n = n->next)
        if (!n->removed)
            cell->AddUnit(n->value);
    cell->Refresh();
    return cell;
}

void FillBattles(CLedgerTablePage& page, bool naval)
{
    const CCountry* player = LocalPlayerCountry();
    if (!player || !BattleHistoryList)
        return;
    // Holds pointers to the sides kept in the battle history, not copies; the test for the
    // attacker below relies on that.
    CLinkedList<CBattleSideRecord*> sides;
    BattleHistoryList->CollectCountrySides(int32_t(player->GetIndex()), sides);
    for (auto* n = sides.head; n; n = n->next) {
        const CBattleSideRecord* own = n->value;
        const CBattleRecord* battle = own ? own->record : nullptr;
        // Compares as booleans, so any nonzero isNaval counts as naval. A side without a record is
        // skipped too.
        if (!battle || (battle->isNaval != 0) != naval)
            continue;
        // The role comes from the address: the player attacked if this side is the record's own
        // attackers member. A copy of the side would compare as a defender.
        const bool attacked = own == &battle->attackers;
        const CBattleSideRecord& other = attacked ? battle->defenders : battle->attackers;
        // Land rows have eight cells. Naval rows drop the role and add two loss cells, 8 - 1 + 2 =
        // 9.
        CLedgerRow* row = ledger::NewBodyRow(page, naval ? 9 : 8);
        ledger::Put(row, new CLedgerTextCell(own->winner ? "Win" : "Loss"));
        if (!naval)
            ledger::Put(row, new CLedgerTextCell(attacked ? "Attack" : "Defense"));
        ledger::Put(row, new CLedgerCountryCell(uint32_t(other.nation)));
        ledger::Put(row, new CLedgerTextCell(BattlePlace(*battle)));
        ledger::Put(row, new CLedgerNumberCell(float(own->maxDivisions)));
        ledger::Put(row, new CLedgerNumberCell(float(other.maxDivisions)));
        ledger::Put(row, new CLedgerDateCell(battle->startDate));
        ledger::Put(row, new CLedgerDateCell(battle->endDate));
        if (naval) {
            ledger::Put(row, LossesCell(*own));
            ledger::Put(row, LossesCell(other));
        }
        page.AddRow(row);
    }
    sides.RemoveAll();
}

}  // namespace

// Keeps the date twice: dayKey as a plain count of days, and the formatted text for display.
CLedgerDateCell::CLedgerDateCell(const CGameDate& date) : dayKey(date.TotalDays())
{
    char body[64];
    FormatGameDate(body, sizeof body, date);
    SetText("%000", body);
}

CLedgerSunkShipsPage::CLedgerSunkShipsPage() : CLedgerTablePage(TextDB.GetText("EYRSUNKPAGE"), 540)
{
    ledger::SetUpTablePage(*this, 36);
    AddColumn(TextDB.GetText("EYRCOUNTRY"), false, 120, nullptr);
    AddColumn(TextDB.GetText("EYRANAME"), false, 210, nullptr);
    AddColumn(TextDB.GetText("EYRTYPE"), false, 100, nullptr);
    AddColumn(TextDB.GetText("EYRSUNKNAME"), false, 210, nullptr);
    AddColumn(TextDB.GetText("EYRTYPE"), false, 100, nullptr);
    AddColumn(TextDB.GetText("EYRCOUNTRY"), false, 120, nullptr);
}

// Each row gets three cells for the ship and three for what sank it. All three branches below must
// put exactly three, or the row would not fill its six columns.
void CLedgerSunkShipsPage::Fill()
{
    for (auto* n = GlobalData.sunk_ships.head; n; n = n->next) {
        const CDivision* ship = n->removed ? nullptr : n->value;
        if (!ship)
            continue;
        CLedgerRow* row = ledger::NewBodyRow(*this, 6);
        ledger::Put(row, new CLedgerCountryCell(ship->country_id));
        ledger::Put(row, new CLedgerTextCell(ship->name.c_str()));
        ledger::Put(row, new CLedgerTextCell(TypeShortName(ship->type)));
        if (const CDivision* sinker = ExistingDivision(ship->sunk_by)) {
            ledger::Put(row, new CLedgerTextCell(sinker->name.c_str()));
            ledger::Put(row, new CLedgerTextCell(TypeShortName(sinker->type)));
            // The country shown is the one controlling the sinker's unit now; the division's own
            // country_id serves when it has no unit or the unit has no controller.
            const CCountry* controller = sinker->unit ? sinker->unit->GetController() : nullptr;
            ledger::Put(row, new CLedgerCountryCell(controller ? controller->GetIndex() : sinker->country_id));
        } else if (ship->sunk_by.kind == kKindCountry && ship->sunk_by.id < uint32_t(kCountryTableSize)) {
            ledger::Put(row, new CLedgerTextCell(TextDB.GetText("EYRBOMBERSFROM")));
            ledger::Put(row, new CLedgerTextCell(""));
            ledger::Put(row, new CLedgerCountryCell(ship->sunk_by.id));
        } else {
            // Reached when nothing is recorded or when the sinking division no longer exists; the
            // ship itself stays listed.
            for (int32_t i = 0; i < 3; ++i)
                ledger::Put(row, new CLedgerTextCell(""));
        }
        AddRow(row);
    }
    // No CLedgerTablePage::Fill: the ships stand in the order they sank until a header sorts them.
}

CLedgerLandBattlesPage::CLedgerLandBattlesPage() : CLedgerTablePage(TextDB.GetText("EYR_LANDBATTLES"), 540)
{
    ledger::SetUpTablePage(*this, 38);
    AddColumn(TextDB.GetText("EYR_RESULT"), false, 60, nullptr);
    AddColumn(TextDB.GetText("EYR_ROLE"), false, 60, nullptr);
    AddColumn(TextDB.GetText("EYRCOUNTRY"), false, 120, nullptr);
    AddColumn(TextDB.GetText("EYR_PROVINCE"), false, 160, nullptr);
    AddColumn(TextDB.GetText("EYR_OURSIZE"), true, 80, nullptr);
    AddColumn(TextDB.GetText("EYR_THEIRSIZE"), true, 80, nullptr);
    AddColumn(TextDB.GetText("EYR_STARTDATE"), false, 120, nullptr);
    AddColumn(TextDB.GetText("EYR_ENDDATE"), false, 120, nullptr);
}

void CLedgerLandBattlesPage::Fill()
{
    // On the empty table: nothing to sort and no remembered row, so the battles keep history order.
    CLedgerTablePage::Fill();
    FillBattles(*this, false);
}

CLedgerNavalBattlesPage::CLedgerNavalBattlesPage() : CLedgerTablePage(TextDB.GetText("EYR_NAVALBATTLES"), 540)
{
    ledger::SetUpTablePage(*this, 39);
    AddColumn(TextDB.GetText("EYR_RESULT"), false, 60, nullptr);
    AddColumn(TextDB.GetText("EYRCOUNTRY"), false, 120, nullptr);
    AddColumn(TextDB.GetText("EYR_PROVINCE"), false, 160, nullptr);
    AddColumn(TextDB.GetText("EYR_OURSIZE"), true, 80, nullptr);
    AddColumn(TextDB.GetText("EYR_THEIRSIZE"), true, 80, nullptr);
    AddColumn(TextDB.GetText("EYR_STARTDATE"), false, 120, nullptr);
    AddColumn(TextDB.GetText("EYR_ENDDATE"), false, 120, nullptr);
    AddColumn(TextDB.GetText("EYR_OURLOSSES"), true, 80, nullptr);
    AddColumn(TextDB.GetText("EYR_THEIRLOSSES"), true, 80, nullptr);
}

void CLedgerNavalBattlesPage::Fill()
{
    // Must run before the rows are added, as on the land page, to keep the history order.
    CLedgerTablePage::Fill();
    FillBattles(*this, true);
}

const char* CLedgerNavalBattlesPage::GetCellTooltip(CLedgerRow* row, int32_t column)
{
    // The returned text lives in this one buffer and lasts until the next call.
    static char text[kTooltipSize];
    text[0] = 0;
    // Columns 7 and 8 are our and their losses, counted from 0 in the constructor's order. They
    // must move with any change to the columns.
    if (column != 7 && column != 8)
        return nullptr;
    const auto* cell = row ? dynamic_cast<const CLedgerUnitPairCell*>(row->cells.Get(column)) : nullptr;
    if (!cell)
        return nullptr;
    size_t used = 0;
    // Names stop at the buffer's end rather than run past it.
    auto append = [&used](const CLinkedList<CObjectId>& ships, const char* format) {
        for (auto* n = ships.head; n; n = n->next) {
            const CDivision* ship = n->removed ? nullptr : ExistingDivision(n->value);
            if (!ship)
                continue;
            const int written = std::snprintf(text + used, kTooltipSize - used, format, ship->name.c_str(),
                                              TypeShortName(ship->type));
            // snprintf returns the length the full text needs, without the terminator. With 10
            // bytes left, 9 characters fit and 10 do not. An entry that does not fit is cut off
            // again at used, and the rest of that list is left out.
            if (written < 0 || size_t(written) >= kTooltipSize - used) {
                text[used] = 0;
                return;
            }
            used += size_t(written);
        }
    };
    // Ships of the first list share a line, and those of the second take a line each.
    append(cell->first, "%s (%s), ");
    append(cell->second, "%s (%s)\n");
    // Cuts the last character written: "Alpha (DD)\n" has 11 characters, so the end moves to
    // position 10 and the newline goes. If no ship still exists, used is 0 and the text stays
    // empty.
    if (used > 0)
        text[used - 1] = 0;
    return text;
}
