/*
 * Moves a bundle of traded goods between a diplomatic action's raw bytes, a diplomatic offer
 * block, script text and a sentence for display. The float fields of the offer are the shared
 * state, and tables of member pointers let one loop save, load or describe them, each table with
 * its own order. The script form holds the amounts alone: the id lists, flag and value are not
 * written to it. The dated record and the empty loss record at the end use the same kind of script
 * block.
 */
#include "country/trade/TradeOffer.h"

#include <cstdio>
#include <cstring>

#include "core/TextDB.h"
#include "core/TextUtilities.h"
#include "database/GlobalData.h"
#include "engine/commands/CountryCommands.h"
#include "engine/GameTimer.h"
#include "scenario/ScriptHelpers.h"

namespace {

uint32_t OfferLoadU32(const uint8_t* p)
{
    // Building the number from single bytes works at any alignment and on any host byte order;
    // SetFromActionData needs this for the value at offset 226. Bytes 1, 2, 0, 0 give 1 + 2 * 256
    // = 513.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

float OfferLoadF32(const uint8_t* p)
{
    const uint32_t bits = OfferLoadU32(p);
    float out;
    // Copies the bit pattern; a numeric conversion would turn 0x3F800000 into 1065353216 instead
    // of 1.0.
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

struct OfferAmountKey {
    const char* key;
    float CTradeOffer::* field;
};
// The saved order.
const OfferAmountKey kOfferKeys[] = {
    {"oil", &CTradeOffer::oil},           {"supplies", &CTradeOffer::supplies},
    {"rare_materials", &CTradeOffer::rare_materials}, {"metal", &CTradeOffer::metal},
    {"energy", &CTradeOffer::energy},     {"money", &CTradeOffer::money},
    {"transport", &CTradeOffer::transports}, {"escort", &CTradeOffer::escorts},
    {"ic", &CTradeOffer::ic},             {"manpower", &CTradeOffer::manpower},
};

struct OfferGoodText {
    float CTradeOffer::* field;
    const char* key;
};
// The order of the description.
const OfferGoodText kOfferGoods[] = {
    {&CTradeOffer::supplies, "RESOURCE_SUPPLY"},          {&CTradeOffer::oil, "RESOURCE_OIL"},
    {&CTradeOffer::metal, "RESOURCE_METAL"},              {&CTradeOffer::rare_materials, "RESOURCE_RARE_MATERIALS"},
    {&CTradeOffer::energy, "RESOURCE_ENERGY"},            {&CTradeOffer::money, "RESOURCE_MONEY"},
};

const char* OfferText(const char* key)
{
    const char* text = TextDB.GetText(key);
    return text ? text : "";
}

void DescribeSide(const CTradeOffer& offer, bool given, std::string& out)
{
    bool any = false;
    for (const OfferGoodText& good : kOfferGoods) {
        const float amount = offer.*good.field;
        // The negated comparisons make a NaN fail on both sides, so it is left out just as a zero
        // is.
        if (given ? !(amount > 0.0f) : !(amount < 0.0f))
            continue;
        char number[64];
        // The sign only tells the side, so it is dropped in print: metal at -12.5 appears as "12.5
        // " on the second side.
        std::snprintf(number, sizeof number, "%.1f ", double(given ? amount : -amount));
        if (any)
            out += ", ";
        out += number;
        out += OfferText(good.key);
        any = true;
    }
    if (!any)
        out += OfferText("NEG_NOTHING");
}

}  // namespace

CTradeOffer::CTradeOffer()
{
    // -1 marks an empty slot; the lists have no initializer in the class, so this loop must run
    // before they are read.
    for (auto& list : id_lists)
        for (int32_t& entry : list)
            entry = -1;
}

void CTradeOffer::SetFromActionData(const uint8_t* data)
{
    if (!data)
        return;
    // The lists fill bytes 40 to 199 row by row: list 1, entry 2 lies at 40 + 4 * 7 = 68.
    for (int l = 0; l < kTradeOfferListCount; ++l)
        for (int e = 0; e < kTradeOfferListLength; ++e)
            id_lists[l][e] = static_cast<int32_t>(OfferLoadU32(data + 40 + 4 * (l * kTradeOfferListLength + e)));
    // This order is the byte layout from 200 to 223 and differs from the resource index order. The
    // last byte read below is 230, so the caller must supply at least 231 bytes.
    float* const amounts[6] = {&supplies, &oil, &energy, &rare_materials, &metal, &money};
    for (int i = 0; i < 6; ++i)
        *amounts[i] = OfferLoadF32(data + 200 + 4 * i);
    flag = (data[224] != 0 || data[225] != 0) ? 1 : 0;
    value = OfferLoadU32(data + 226);
    value_flag = data[230];
}

CDiplomaticOffer DiplomaticOfferOfTrade(const CTradeOffer& offer)
{
    // The block's goods slots, in resource index order: oil, energy, metal, rare materials, money, supplies.
    static constexpr int kSlot[kResourceCount] = {1, 2, 4, 3, 5, 0};
    CDiplomaticOffer block;
    for (int l = 0; l < kTradeOfferListCount; ++l)
        for (int e = 0; e < kTradeOfferListLength; ++e)
            block.block[l * kTradeOfferListLength + e] = uint32_t(offer.id_lists[l][e]);
    // Turns a resource index into the slot order that SetFromActionData reads: metal has index 2
    // but goes to slot 4.
    for (int32_t i = 0; i < kResourceCount; ++i)
        block.amounts[kSlot[i]] = offer.GetResource(i);
    block.byte224 = offer.flag;
    return block;
}

std::string CTradeOffer::GetDescription() const
{
    std::string out = OfferText(flag ? "NEG_TA" : "NEG_ONE");
    DescribeSide(*this, true, out);
    out += OfferText("NEG_FOR");
    DescribeSide(*this, false, out);
    return out;
}

CScriptNode* CTradeOffer::Write()
{
    auto* block = new CBlockNode();
    // An omitted zero is not reset by Read, so only a fresh offer gets back exactly the saved
    // amounts.
    for (const OfferAmountKey& k : kOfferKeys)
        if (this->*k.field != 0.0f)
            AddFloatPair(block, LookupKeywordId(k.key), this->*k.field);
    return block;
}

int32_t CTradeOffer::Read(CStatementReader& reader)
{
    // The keyword map must stand before the lookups below compare ids.
    BuildKeywordMap();
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == -1)
            return 0;
        if (r == 0) {
            // Steps past the closing brace, so the caller goes on with what follows the block.
            reader.Next();
            return 0;
        }
        if (r != 1)
            continue;
        const int32_t key = reader.lhs.kind;
        const OfferAmountKey* found = nullptr;
        // Resolved for each statement, so a key that appears twice keeps its last value.
        for (const OfferAmountKey& k : kOfferKeys)
            if (key == LookupKeywordId(k.key))
                found = &k;
        if (ValueIsBlock(reader)) {
            // Nothing of ours is a block: skip it whole.
            if (!SkipScriptBlock(reader))
                return 0;
            continue;
        }
        if (found)
            this->*found->field = static_cast<float>(ParseDouble(reader.rhs.text));
    }
}

void CPolicyChangeDate::SetFromNow()
{
    const CGameDate* now = GetCurrentGameDate();
    CGameDate date = now ? *now : CGameDate();
    // The setting is cut to whole days: 30.9 adds 30. Without a current date the count starts from
    // a default date.
    date.AddDays(static_cast<int32_t>(GlobalData.misc.At(MiscSection::Diplomacy, 1)));
    static_cast<CGameDate&>(*this) = date;
}

bool CPolicyChangeDate::HasPassed() const
{
    const CGameDate* now = GetCurrentGameDate();
    // Without a current date the answer is false, so the change stays barred.
    return now && now->IsAtOrAfter(*this);
}

CScriptNode* CPolicyChangeDate::WriteRecord() const
{
    auto* block = new CBlockNode();
    AddDatePair(block, LookupKeywordId("date"), *this);
    return block;
}

CScriptNode* CLossRecord::Write() { return new CBlockNode(); }

int32_t CLossRecord::LoadFromScript(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == -1)
            return 0;
        if (r == 0) {
            reader.Next();
            return 0;
        }
        // A nested block is skipped whole, or its closing brace would be taken for the end of this
        // record.
        if (r == 1 && ValueIsBlock(reader) && !SkipScriptBlock(reader))
            return 0;
    }
}
