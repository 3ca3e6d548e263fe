/*
 * Carries a treaty through its life: creation with a term set by its type, an hourly check that
 * refreshes trade efficiency or ends the treaty, merging of goods, and reading and writing as a
 * script block. The order of the two countries gives the sign of each amount in goods its meaning,
 * so merging, reading and writing all depend on it. An expired treaty takes itself out of
 * GlobalData.treaties and deletes itself, so whoever sends it an event must not use it afterwards
 * without knowing it is still listed.
 */
#include "country/diplomacy/Treaty.h"

#include "core/Log.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "country/LocalPlayer.h"
#include "country/CountryNameList.h"
#include "core/ObjectRegistry.h"
#include "country/CountryTags.h"
#include "country/ResourceIndex.h"
#include "engine/GameTimer.h"
#include "scenario/ScriptHelpers.h"

CTreaty::CTreaty(int32_t treatyType)
{
    AssignNewId();
    Init(treatyType);
}

// Leaves the identifier and executed_today untouched. Country 0 stands for a side not yet filled,
// which Read relies on as well.
void CTreaty::Init(int32_t treatyType)
{
    countries[0] = countries[1] = 0;
    type = treatyType;
    const CGameDate* now = GetCurrentGameDate();
    start_date = now ? *now : CGameDate();
    // The term is added to a copy of the start, so a peace begun on 1 January 1940 runs to 1 July
    // 1941. Types other than peace and non-aggression get a hundred years.
    expiry = start_date;
    if (treatyType == kTreatyPeace) {
        expiry.AddYears(1);
        expiry.AddMonths(6);
    } else if (treatyType == kTreatyNonAggression) {
        expiry.AddYears(2);
    } else {
        expiry.AddYears(100);
    }
    for (float& amount : goods)
        amount = 0.0f;
    efficiency = 1.0f;
    mergeable = cancellable = 1;
}

int32_t CTreaty::HandleEvent(CKVEvent* event)
{
    // By the game's hours, not the frames: a client that takes several hours in one frame must end
    // a treaty before the same day's deliveries as the host does.
    if (!event || event->GetType() != _CKVEVT_TIMER_HOUR_)
        return 0;
    const CGameDate* now = GetCurrentGameDate();
    const CGameDate today = now ? *now : CGameDate();
    auto countryOf = [](uint32_t id) {
        return id < static_cast<uint32_t>(kCountryTableSize) ? CountryTable[id] : nullptr;
    };
    CCountry* a = countryOf(countries[0]);
    CCountry* b = countryOf(countries[1]);
    // The treaty still holds on the expiry date itself and ends at the first hour event dated
    // after it.
    if (!today.IsAfter(expiry)) {
        // The mean of what each country reports toward the other: 0.8 and 0.6 give 0.7. If either
        // country is gone, the last value stays.
        if (type == kTreatyTrade && a && b)
            efficiency = (b->GetTradeEfficiency(countries[0]) + a->GetTradeEfficiency(countries[1])) * 0.5f;
        return 0;
    }
    CCountry* player = LocalPlayerCountry();
    // Only a local player who is a party gets the message; the treaty ends in the same way without
    // one.
    if (player && player->GetIndex() < static_cast<uint32_t>(kCountryTableSize) &&
        (player->GetIndex() == countries[0] || player->GetIndex() == countries[1])) {
        CLinkedList<uint32_t> parties;
        parties.AddTail(countries[0]);
        parties.AddTail(countries[1]);
        std::string names;
        AppendCountryNameList(names, parties, player->GetIndex(), player->GetIndex());
        const int32_t message = type == kTreatyTrade ? 33 : type == kTreatyNonAggression ? 34 : 32;
        CGameMessages::PostSplit2(message, player, names.c_str(), names.c_str());
    }
    QueueEvent(new CKVEvent14(_CKVEVT_REFRESHWINDOWS_, kSystemReceiverId));
    // The order matters: the treaty leaves the list before it is deleted, so no dangling pointer
    // stays there, and the flags are rebuilt last so that they no longer count it. After the
    // delete only globals may be touched.
    GlobalData.treaties.Remove(this);
    delete this;
    GlobalData.RebuildTreatyFlags();
    return 0;
}

void CTreaty::MergeFrom(const CTreaty& other)
{
    // A positive amount is delivered by the second country, so a treaty with its countries swapped
    // has its signs turned. With 5 of a good here and 3 in a swapped treaty, 2 remain. Both must
    // join the same two countries, which is not checked here.
    const float sign = other.countries[0] == countries[0] ? 1.0f : -1.0f;
    for (int32_t good = 0; good < 6; ++good)
        goods[good] += sign * other.goods[good];
}

namespace {

/** The order in which the goods are written. */
const int32_t kGoodsWriteOrder[6] = {kResourceOil,    kResourceSupplies, kResourceRareMaterials,
                                     kResourceMetal,  kResourceEnergy,   kResourceMoney};

}  // namespace

// Keys absent from the block leave their fields as they were, so the defaults of a fresh treaty
// fill the gaps. After a negative result the treaty may be partly filled.
int32_t CTreaty::Read(CStatementReader& reader)
{
    CObjectId readId;
    int32_t seen[16];
    int32_t seenCount = 0;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1)
            return -1;
        if (r == 0)
            break;
        const int32_t key = reader.lhs.kind;
        // The country key is exempt because a treaty names two. A repeat is only logged and
        // counted; its value is still read and replaces the earlier one.
        if (ValidationSwitch && key != QV_KW("country")) {
            bool repeated = false;
            for (int32_t k = 0; k < seenCount; ++k)
                repeated = repeated || seen[k] == key;
            if (repeated) {
                LogDebug("\tERROR : Duplicated section [%s] in %s, line %d.\n", reader.lhs.text, reader.FileName(),
                         reader.MessageLine());
                ++ExternalErrorCount;
            } else if (seenCount < 16) {
                seen[seenCount++] = key;
            }
        }
        const int32_t good = ResourceOfKeyword(key);
        if (key == QV_KW("id")) {
            if (ValueIsBlock(reader) && ReadObjectId(readId, reader) == -1)
                return -1;
        } else if (key == QV_KW("type")) {
            const int32_t value = reader.rhs.kind;
            // A type word other than the two named here reads as peace.
            type = value == QV_KW("trade") ? kTreatyTrade : value == QV_KW("non_aggression") ? kTreatyNonAggression
                                                                                              : kTreatyPeace;
        } else if (key == QV_KW("country")) {
            const uint32_t country = GetCountryIdByTag(reader.rhs.text);
            // The first tag fills the first side and later ones the second, which keeps the signs
            // of the goods right. A tag that resolves to 0 leaves the first side open for the
            // next.
            if (countries[0] == 0)
                countries[0] = country;
            else
                countries[1] = country;
        } else if (key == QV_KW("startdate") || key == QV_KW("expirydate")) {
            if (!ValueIsBlock(reader)) {
                reader.ReportError("No Left Curly");
                continue;
            }
            CGameDate& date = key == QV_KW("startdate") ? start_date : expiry;
            date = CGameDate();
            if (date.Read(reader) == -1)
                return -1;
        } else if (good >= 0) {
            goods[good] = static_cast<float>(TextToReal(reader.rhs.text));
        } else if (key == QV_KW("efficiency")) {
            efficiency = static_cast<float>(TextToReal(reader.rhs.text));
        } else if (key == QV_KW("cancel")) {
            cancellable = ValueIsYes(reader) ? 1 : 0;
        } else {
            reader.ReportError("Illegal thingie");
            return -2;
        }
        // A block where a plain value belongs is passed over whole.
        if (ValueIsBlock(reader) && key != QV_KW("id") && !SkipScriptBlock(reader))
            return -1;
    }
    // Settled after the loop, since the id may stand anywhere in the block. An id that is not a
    // block also ends up here as null.
    if (readId == kNullId)
        AssignNewId();
    else
        SetId(readId);
    return 0;
}

CScriptNode* CTreaty::Write()
{
    // Zero goods, an efficiency of 1 and a set cancellable are left out, as a default-built treaty
    // already has those values. The mergeable and executed_today fields are not written at all.
    auto* block = new CBlockNode();
    AddNodePair(block, QV_KW("id"), new CIdNode(GetId()));
    AddTokenPair(block, QV_KW("type"), type == kTreatyTrade           ? QV_KW("trade")
                                       : type == kTreatyNonAggression ? QV_KW("non_aggression")
                                                                      : QV_KW("peace"));
    // First country before second: Read assigns the sides by order of appearance.
    AddCountryPair(block, QV_KW("country"), countries[0]);
    AddCountryPair(block, QV_KW("country"), countries[1]);
    // Always written, so that a loaded treaty keeps the day it began.
    AddDatePair(block, QV_KW("startdate"), start_date);
    AddDatePair(block, QV_KW("expirydate"), expiry);
    for (int32_t good : kGoodsWriteOrder)
        if (goods[good] != 0.0f)
            AddFloatPair(block, LookupKeywordId(kResourceKeys[good]), goods[good]);
    if (efficiency < 1.0f)
        AddFloatPair(block, QV_KW("efficiency"), efficiency);
    if (!cancellable)
        AddTokenPair(block, QV_KW("cancel"), kKeyNo);
    return block;
}
