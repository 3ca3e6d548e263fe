/*
 * Implements the cells of a ledger row and the array that owns them. A cell's text normally starts
 * with a prefix of up to four bytes, and since text cells compare the whole text, the prefix also
 * steers the sorting. Cells about divisions and units hold object ids instead of pointers and
 * rebuild their text in Refresh. The array has a fixed capacity and deletes its cells when it is
 * set up anew or destroyed.
 */
#include "ledger/table/LedgerCells.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/ModelLists.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/LocalPlayer.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "graphics/Palette.h"
#include "graphics/Visual.h"
#include "units/Division.h"

namespace {

// Folds only A to Z, whatever the locale; bytes above 127 stay as they are.
uint8_t FoldAscii(uint8_t c) { return (c >= 'A' && c <= 'Z') ? uint8_t(c - 'A' + 'a') : c; }

/** Base types whose ships carry others: their divisions count in a pair's second number. */
bool CarriesOthers(int32_t baseType) { return baseType == 22 || baseType == 25; }

}  // namespace

// Orders text without regard to ASCII case and gives -1, 0 or 1; null counts as empty. A text that
// is the start of another comes first, because its closing 0 is below every other byte.
int32_t CompareLedgerText(const char* a, const char* b)
{
    // Read as unsigned bytes, so that those above 127 sort after the ASCII letters also where char
    // is signed.
    const auto* p = reinterpret_cast<const uint8_t*>(a ? a : "");
    const auto* q = reinterpret_cast<const uint8_t*>(b ? b : "");
    for (;; ++p, ++q) {
        const uint8_t x = FoldAscii(*p), y = FoldAscii(*q);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

CLedgerCell::CLedgerCell() { SetText("%000", nullptr); }

void CLedgerCell::SetText(const char* prefix, const char* body)
{
    // The prefix goes in as an argument and not as the format, so a percent sign in it is copied
    // as it stands. Text that is too long is cut.
    std::snprintf(text, sizeof text, "%.4s%.*s", prefix ? prefix : "", kTextLength, body ? body : "");
}

CLedgerTextCell::CLedgerTextCell(const char* body) { SetText("%000", body); }

bool CLedgerTextCell::IsBefore(const CLedgerCell& other) const { return CompareLedgerText(text, other.text) < 0; }

// The name found by id stays as the text when the id has no country; otherwise the last line
// replaces it with the country's own name behind a group prefix.
CLedgerCountryCell::CLedgerCountryCell(uint32_t countryId) : CLedgerTextCell(GetCountryName(int32_t(countryId)))
{
    // Owned by the cell and deleted in its destructor.
    flag = new CVisual(GetCountryFlagFile(countryId));
    flag->SetFrameCount(25);
    flag->SetFrame(0);
    flag->SetPalette(GetPalette("flag palette.bmp"));
    CCountry* country = GetCountry(countryId);
    if (!country)
        return;
    // The prefix groups the column when it sorts: own country, allies, enemies, the rest.
    const char* prefix = "%024";
    CCountry* player = LocalPlayerCountry();
    if (country != player) {
        const uint32_t playerIndex = player ? player->GetIndex() : 0;
        // War is tested before alliance, so a country for which both held would group with the
        // enemies.
        if (country->IsAtWarWith(playerIndex)) {
            prefix = "\xA7R\xA7R";
        } else {
            const CDiplomacy* diplomacy = country->GetDiplomacy();
            const bool allied =
                diplomacy ? diplomacy->IsAlliedWith(playerIndex) : country->IsAlliedWith(playerIndex);
            prefix = allied ? "\xA7G\xA7G" : "\xA7Z\xA7Z";
        }
    }
    // The group order comes from the bytes: the percent sign is below 0xA7, and after that G, R
    // and Z decide. Within a group the name does.
    SetText(prefix, country->GetName());
}

CLedgerCountryCell::~CLedgerCountryCell() { delete flag; }

namespace {

/** The player's country lists that model for the type and may field the type. */
bool ModelKnown(const CModelLists& models, const uint8_t* allowed, int32_t type, int32_t model)
{
    // Checked first because the type indexes both arrays below.
    if (type < 0 || type >= kUnitTypeSlots || model < 0)
        return false;
    if (!allowed[type])
        return false;
    for (auto* n = models[type].head; n; n = n->next)
        if (int32_t(n->value) == model)
            return true;
    return false;
}

}  // namespace

CLedgerUpgradeCell::CLedgerUpgradeCell(const CObjectId& id) : CLedgerTextCell(nullptr), divisionId(id) {}

// Looks the division up anew on each call. With several brigades, a division at 0.5 whose first
// brigade is at 0.25 and whose second has a model the player does not know reads 50.0\%/25\%/-.
void CLedgerUpgradeCell::Refresh()
{
    auto* d = dynamic_cast<CDivision*>(FindDynamicObject(divisionId));
    CCountry* player = LocalPlayerCountry();
    if (!d || !player) {
        SetText("%000", "---");
        return;
    }
    const bool divHasModel = d->model != 0xFF;
    const bool divKnown =
        divHasModel && ModelKnown(player->division_models, player->allowed_divisions, d->type, d->model);
    char body[kTextSize] = {};
    size_t used = 0;
    // Every piece goes through one format with two numbers, used or not.
    const auto add = [&](const char* format, double a = 0.0, double b = 0.0) {
        // snprintf returns the length the piece would have had uncut, so used can pass the end of
        // the buffer. Without the clamp below, the size left for the next piece would wrap around.
        if (used < sizeof body)
            used += size_t(std::snprintf(body + used, sizeof body - used, format, a, b));
        if (used > sizeof body)
            used = sizeof body;
    };
    const double divProgress = double(d->upgrade_progress) * 100.0;
    const int32_t brigades = std::clamp(d->brigade_count, 0, kBrigadeSlotCount);
    if (brigades > 1) {
        if (divKnown)
            add("%.1f\\%%", divProgress);
        else if (divHasModel)
            add("-");
        for (int32_t k = 0; k < brigades; ++k) {
            // The slash is dropped only before the first brigade of a division without a model,
            // which wrote nothing ahead of it.
            if (k > 0 || divKnown || divHasModel)
                add("/");
            const int32_t bt = d->brigade_types[k], bm = d->brigade_models[k];
            // An equals sign marks a brigade without a model record, a dash one whose model the
            // player's country does not know.
            const bool record = GlobalData.GetBrigadeModel(uint32_t(bt), bm) != nullptr;
            if (!record || bm < 0)
                add("=");
            else if (ModelKnown(player->brigade_models, player->allowed_brigades, bt, bm))
                add("%.0f\\%%", double(d->brigade_progress[k]) * 100.0);
            else
                add("-");
        }
        SetText("%000", body);
        return;
    }
    // Slot 0 is read even with no brigade, but brigKnown asks for a count of 1, so an empty slot's
    // values are not shown.
    const int32_t bt = d->brigade_types[0], bm = d->brigade_models[0];
    const bool brigKnown = brigades == 1 && bt != 0 && GlobalData.GetBrigadeModel(uint32_t(bt), bm) != nullptr &&
                           ModelKnown(player->brigade_models, player->allowed_brigades, bt, bm);
    const double brigProgress = double(d->brigade_progress[0]) * 100.0;
    // With the division at 0.5 and the brigade at 0.25 the outcomes are 50.00\%/25.00\%, 50.00\%,
    // -/25.00\% and three dashes.
    if (divKnown && brigKnown)
        add("%.2f\\%%/%.2f\\%%", divProgress, brigProgress);
    else if (divKnown)
        add("%.2f\\%%", divProgress);
    else if (brigKnown)
        add("-/%.2f\\%%", brigProgress);
    else
        add("---");
    SetText("%000", body);
}

// An id that finds no object is dropped. An object that is not a division counts in the first
// number.
void CLedgerUnitPairCell::AddUnit(const CObjectId& unitId)
{
    CDynamicReceiver* object = FindDynamicObject(unitId);
    if (!object)
        return;
    auto* division = dynamic_cast<CDivision*>(object);
    if (division && CarriesOthers(division->base_type))
        second.AddTail(unitId);
    else
        first.AddTail(unitId);
}

// Larger counts come first: 3+0 stands before 2+5, and 3+4 before 3+1. Equal pairs give false both
// ways, as a sort needs.
bool CLedgerUnitPairCell::IsBefore(const CLedgerCell& other) const
{
    const auto* pair = dynamic_cast<const CLedgerUnitPairCell*>(&other);
    if (!pair)
        return CLedgerTextCell::IsBefore(other);
    if (first.GetCount() != pair->first.GetCount())
        return first.GetCount() > pair->first.GetCount();
    return second.GetCount() > pair->second.GetCount();
}

// Written without a prefix; two empty lists leave the cell blank instead of 0+0.
void CLedgerUnitPairCell::Refresh()
{
    if (first.IsEmpty() && second.IsEmpty()) {
        text[0] = 0;
        return;
    }
    std::snprintf(text, sizeof text, "%i+%i", first.GetCount(), second.GetCount());
}

// The text is rounded to a whole number while value keeps the fraction: 2.6 reads 3.
CLedgerNumberCell::CLedgerNumberCell(float v) : value(v)
{
    char body[64];
    std::snprintf(body, sizeof body, "%.f", double(v));
    SetText("%000", body);
}

CLedgerValueCell::CLedgerValueCell(float v) : value(v)
{
    char body[64];
    std::snprintf(body, sizeof body, "%.1f", double(v));
    SetText("%000", body);
}

// The value is already in percent. A given body replaces the text only, not the value.
CLedgerPercentCell::CLedgerPercentCell(float v, const char* body) : CLedgerValueCell(v)
{
    char shown[64];
    if (!body) {
        std::snprintf(shown, sizeof shown, "%.1f\\%%", double(v));
        body = shown;
    }
    SetText("%000", body);
}

CLedgerMoneyCell::CLedgerMoneyCell(float v) : CLedgerValueCell(v)
{
    char body[64];
    std::snprintf(body, sizeof body, "%.2f $", double(v));
    SetText("%000", body);
}

CLedgerCellArray::~CLedgerCellArray() { Init(0); }

// Old cells are deleted, not carried over, so this cannot be used to grow a filled array. A
// capacity of 0 or less leaves no storage, and Append then refuses.
void CLedgerCellArray::Init(int32_t newCapacity)
{
    for (int32_t i = 0; i < count; ++i)
        delete data[i];
    delete[] data;
    data = nullptr;
    count = cursor = 0;
    capacity = newCapacity > 0 ? newCapacity : 0;
    if (capacity > 0)
        data = new CLedgerCell*[size_t(capacity)]();
}

// The array owns the cell only when 0 is returned; after -1 it is still the caller's to delete.
int32_t CLedgerCellArray::Append(CLedgerCell* cell)
{
    if (!cell || count >= capacity)
        return -1;
    data[count++] = cell;
    return 0;
}

// An index out of range gives the first cell: with four cells, both -1 and 4 return cell 0. Null
// comes back only from an empty array.
CLedgerCell* CLedgerCellArray::Get(int32_t index) const
{
    if (count <= 0)
        return nullptr;
    return (index >= 0 && index < count) ? data[index] : data[0];
}
