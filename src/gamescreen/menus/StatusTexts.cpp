// The confirmations of the game screen's orders and its status texts.
#include "gamescreen/menus/StatusTexts.h"

#include <cstring>

#include "core/DynamicReceiver.h"
#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "core/TextDB.h"
#include "country/ResourceIndex.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/menus/ConfirmationDialog.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "units/UnitList.h"

// One buffer for every question; the next AskConfirmation overwrites it.
char CHumanCountry::confirmation_text[CHumanCountry::kConfirmationTextSize] = {};

namespace {
char ThousandsBuffer[64];
// The first row is the text handed out, the second is scratch space for the line being added. A
// returned text lasts until the next manpower text is built.
char ManpowerText[2][2048];

/** The player's own units and those of a country that gave it military control. */
bool ShowsInStackText(const CUnit* unit)
{
    if (!unit || !HumanCountry || !unit->GetOwner())
        return false;
    const CCountry* owner = unit->GetOwner();
    return owner == HumanCountry || owner->military_control[HumanCountry->GetIndex() % kCountryTableSize] != 0;
}
}  // namespace

const char* FormatThousands(int32_t value)
{
    // The test is on whole thousands: 99,999 gives 99 and is printed in full, while 123,500 gives
    // 123 with 500 left over and becomes 124 with the sign. Negative values also pass the test and
    // are printed in full.
    int32_t k = value / 1000;
    if (k <= 99) {
        FormatText(ThousandsBuffer, sizeof ThousandsBuffer, "%d", value);
        return ThousandsBuffer;
    }
    if (value - 1000 * k >= 500)
        ++k;
    FormatText(ThousandsBuffer, sizeof ThousandsBuffer, "%d%s", k, TextDB.GetText("CHAR_THOUSAND"));
    return ThousandsBuffer;
}

void BuildUnitStackText(const CUnitList* units, std::string& text)
{
    if (!units)
        return;
    // Holds one piece at a time; the pieces are appended to the string, which grows as needed.
    char line[512];
    for (auto* n = units->head; n; n = n->next) {
        CUnit* unit = n->value;
        // A node marked as removed can still be linked into the list, so every walk here has to
        // test the mark.
        if (n->removed || !ShowsInStackText(unit))
            continue;
        // The break goes between entries, so it also separates the first unit from whatever text
        // the caller passed in.
        if (!text.empty())
            text += '\n';
        if (unit->leader)
            FormatText(line, sizeof line, "%s  (%s)  (%.f/%.f)", unit->GetName(), unit->leader->name.c_str(),
                       double(unit->GetTotalStrength()), double(unit->GetAverageOrganisation()));
        else
            FormatText(line, sizeof line, "%s        (%.f/%.f)", unit->GetName(), double(unit->GetTotalStrength()),
                       double(unit->GetAverageOrganisation()));
        text += line;
        if (const CLandUnit* land = unit->AsLandUnit(); land && land->dig_in > 0.0f) {
            // No line break is added here, unlike for units and divisions: the dig-in text follows
            // the unit's line directly.
            FormatText(line, sizeof line, TextDB.GetText("DIGIN_MSG"), RoundHalfEven(double(land->dig_in)));
            text += line;
        }
        for (auto* d = unit->divisions.head; d; d = d->next) {
            const CDivision* division = d->value;
            if (d->removed || !division)
                continue;
            FormatText(line, sizeof line, "\n- %s (%.f/%.f)  %s", division->name.c_str(), double(division->GetStrength()),
                       double(division->organisation), GetDivisionTypeShortName(division->GetType()));
            text += line;
            // Brigades A and B are appended as -A/B. The second bound keeps the slot inside the
            // array if the count is ever larger than it.
            for (int32_t slot = 0; slot < division->brigade_count && slot < kBrigadeSlotCount; ++slot) {
                text += slot == 0 ? "-" : "/";
                text += GetBrigadeTypeShortName(division->brigade_types[slot]);
            }
        }
    }
}

CDynamicReceiver* CHumanCountry::GetSelectedObject() const
{
    // The selection is held as an id and looked up anew on each call, so no pointer to a deleted
    // object is kept. Callers have to expect null.
    return selected_id.IsNull() ? nullptr : FindDynamicObject(selected_id);
}

CDynamicReceiver* CHumanCountry::GetSecondSelectedObject() const
{
    return second_selected_id.IsNull() ? nullptr : FindDynamicObject(second_selected_id);
}

CDynamicReceiver* CHumanCountry::GetFirstOfSelectionList() const
{
    // The first entry not marked as removed decides the answer. If its id is null the result is
    // null, and later entries are not tried.
    for (auto* n = selection_ids.head; n; n = n->next)
        if (!n->removed)
            return n->value.IsNull() ? nullptr : FindDynamicObject(n->value);
    return nullptr;
}

void CHumanCountry::AskConfirmation(int32_t kind)
{
    // The position in this table is the kind that OnConfirmed switches on, so the two have to
    // change together.
    static const char* const kKeys[4] = {"CONFIRMDISBAND", "CONFIRMLOADPARA", "TO_CONVOY_CONFIRM",
                                         "CONFIRM_CANCEL_PROD"};
    if (kind < 0 || kind > 3)
        return;
    if (kind <= 2) {
        // Copied as it stands: these questions take no values.
        std::snprintf(confirmation_text, sizeof confirmation_text, "%s", TextDB.GetText(kKeys[kind]));
    } else {
        // Only this question names its object. Without a selected development the method leaves
        // before touching the box, so one already open stays.
        const auto* item = dynamic_cast<const CDevelopment*>(GetSelectedObject());
        if (!item)
            return;
        FormatText(confirmation_text, sizeof confirmation_text, TextDB.GetText(kKeys[kind]), item->GetName());
    }
    // At most one confirmation exists at a time: a new question discards the previous one,
    // answered or not.
    delete confirmation_box;
    confirmation_box = new CConfirmationDialog(confirmation_text, kind, this);
}

void CHumanCountry::OnConfirmed(int32_t kind)
{
    switch (kind) {
    // Disbanding a division and sending it to the convoys differ only in the order sent; the care
    // for the unit it leaves behind is the same.
    case 0:
    case 2: {
        auto* division = dynamic_cast<CDivision*>(GetSecondSelectedObject());
        if (!division)
            return;
        CUnit* unit = division->unit;
        bool last = false;
        // The id and the test for the last division are taken before the order, because afterwards
        // the division and its unit may no longer exist.
        const CObjectId unitId = unit ? unit->GetId() : kNullId;
        if (unit) {
            if (selection.IsEmpty())
                SelectUnit(unit);
            ShowSidebarWindow(5);
            last = unit->divisions.GetCount() == 1 && unit->divisions.head->value == division;
        }
        if (kind == 0)
            SendKillDivision(division, nullptr, 1, 0);
        else
            SendToConvoys(division);
        // The order ran at once here on the host: the unit is found again by its id.
        if (last) {
            // A unit that has lost its only division is disbanded as well, provided the order has
            // not already removed it.
            if (auto* stillThere = dynamic_cast<CUnit*>(FindDynamicObject(unitId)))
                SendRequestDisbandUnit(stillThere);
            ShowSidebarWindow(0);
        }
        break;
    }
    case 1: {
        CUnit* carrier = nullptr;
        // Only the first selected unit is loaded. The transport returned then takes the place of
        // the old selection; without one nothing is selected again.
        if (!selection.IsEmpty() && selection.head->value)
            carrier = SendLoadParatrooper(selection.head->value);
        DeselectAll();
        if (carrier)
            SelectUnit(carrier);
        const int32_t count = selection.GetCount();
        // Page 6 is for several units, page 5 for a single one and page 0 for none.
        ShowSidebarWindow(count > 1 ? 6 : count == 1 ? 5 : 0);
        break;
    }
    case 3:
        if (auto* item = dynamic_cast<CDevelopment*>(GetSelectedObject())) {
            SendCancelDevelopment(item->GetId());
            // Cleared so that later lookups do not go after the cancelled item.
            selected_id = kNullId;
        }
        break;
    default:
        break;
    }
}

const char* CHumanCountry::GetResourceBarText(int32_t slot)
{
    // Slots follow the order of the bar, not the resource numbers: slot 1 shows resource 2 and
    // slot 5 shows resource 1. Slot 4 leaves the switch for the manpower text below, and an
    // unknown slot gives null.
    switch (slot) {
    case 0: return GetResourceBreakdownText(0);
    case 1: return GetResourceBreakdownText(2);
    case 2: return GetResourceBreakdownText(3);
    case 3: return GetResourceBreakdownText(4);
    case 5: return GetResourceBreakdownText(1);
    case 7: return GetResourceBreakdownText(5);
    case 6: return GetICBreakdownText();
    case 8: return GetDailyDissentText();
    case 9: return GetTransportCapacityBreakdownText();
    case 4: break;
    default: return nullptr;
    }
    char* first = ManpowerText[0];
    char* second = ManpowerText[1];
    const size_t size = sizeof ManpowerText[0];
    FormatText(first, size, TextDB.GetText("MANPOWER_DRO"), double(GetDailyManpowerGrowth()));
    FormatText(second, size, TextDB.GetText("MANPOWER_DC"), double(manpower), double(reinforce_manpower_need));
    // Appends at the current end with only the remaining space as the limit. The line is first
    // printed into the second buffer, as a text must not be printed into itself.
    FormatText(first + std::strlen(first), size - std::strlen(first), "\n%s", second);
    if (!GameRuleSwitches[kRuleProduction]) {
        // A zero divisor gives 0 instead of a division by zero; manpower 500 with divisor 2.5
        // gives 200.
        const double ic = manpower_divisor != 0.0f ? double(manpower / manpower_divisor) : 0.0;
        FormatText(second, size, TextDB.GetText("MANPOWER_IC_USE"), ic);
        FormatText(first + std::strlen(first), size - std::strlen(first), "\n%s", second);
    } else if (daily_manpower_increment != 0.0f) {
        FormatText(second, size, TextDB.GetText("RES_OFFMAP"), double(daily_manpower_increment));
        FormatText(first + std::strlen(first), size - std::strlen(first), "\n%s", second);
    }
    return first;
}
