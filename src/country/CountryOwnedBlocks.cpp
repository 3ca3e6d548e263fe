// The country block's owned objects and references: units, divisions, orders, leaders, ministers,
// research, espionage, dates, trade flags and the technology lists.
#include "country/CountryOwnedBlocks.h"

#include <cstdio>
#include <cstring>

#include "country/prefs/AIPrefs.h"
#include "core/BinaryFile.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptLexer.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "country/trade/TradeOffer.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "events/EventCommandExecutor.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScriptHelpers.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

/** A starting technology's lasting effects, on this machine alone. */
void ApplyStartingTechnology(CCountry* country, const CObjectId& technology)
{
    // The cast gives null both when nothing is found and when the id belongs to another kind of
    // object; nothing is applied then.
    if (auto* tech = dynamic_cast<CTechApplication*>(FindRegisteredObject(technology)))
        ApplyTechnologyEffectsOnLoad(tech->effects.commands, country);
}

}  // namespace

// A hook that can be replaced: ReadOwnedTechApps calls it for the registered technologies of a
// scenario. A null hook turns the effects off but leaves the check of the ids in place.
TechEffectRunner CountryTechEffects = ApplyStartingTechnology;

namespace {

// False also while no scenario is set, so known technologies are then checked and applied as at a
// scenario start.
bool OwnedBlockSavedGame() { return GlobalData.scenario && GlobalData.scenario->saved; }

// Keeps a null name out of the %s arguments of log and error texts.
const char* OwnedName(const char* name) { return name ? name : ""; }

/** Today, or the zero date without a running clock. */
CGameDate OwnedToday()
{
    const CGameDate* now = GetCurrentGameDate();
    return now ? *now : CGameDate{};
}

/** The research slots in use: the game constant's last slot plus one, never past the array. */
int32_t OwnedTeamSlotCount()
{
    // A limit of 4 gives 5 slots, and a limit of -3 gives -2 and so 0. Reading and writing
    // team_slots both use this count, which keeps the two in step.
    int32_t count = GlobalData.research_slot_limit + 1;
    if (count > kResearchSlotCount)
        count = kResearchSlotCount;
    return count < 0 ? 0 : count;
}

// For keys whose wrong value must be reported. Keys that quietly ignore a value without a block
// test ValueIsBlock themselves.
bool OwnedRequireBlock(CStatementReader& reader, const char* message)
{
    if (ValueIsBlock(reader))
        return true;
    reader.ReportError(message);
    return false;
}

/** Creates, reads and places one map unit of the country. */
void ReadOwnedMapUnit(CCountry* c, CStatementReader& reader, int32_t key)
{
    // The last branch takes whatever key remains, so the caller must pass one of the three unit
    // keys and nothing else.
    CUnit* unit = nullptr;
    if (key == QV_KW("landunit"))
        unit = new CLandUnit(c);
    else if (key == QV_KW("navalunit"))
        unit = new CNavalUnit(c);
    else
        unit = new CAirUnit(c);
    // The owner is set before the block is read, while the placing comes after it, because it
    // needs the province the block supplies.
    unit->SetOwner(c);
    unit->Read(reader);
    unit->ResetState();
    // Guards against a second entry if the unit already stands in the country's list by now.
    if (!c->units.Contains(unit))
        c->units.AddTail(unit);
    if (CLandUnit* army = unit->AsLandUnit())
        army->DisembarkAt(unit->province, nullptr);
    else if (CAirUnit* air = unit->AsAirUnit())
        air->LandAt(unit->province, nullptr);
    else
        unit->SetLocation(unit->province);
}

// Reads one division that stands directly in the country block. WriteOwnedTail writes it back from
// the same pool and picks the key by the division's flags.
void ReadOwnedDivision(CCountry* c, CStatementReader& reader, int32_t key)
{
    CDivision* d = nullptr;
    if (key == QV_KW("landdivision"))
        d = new CLandDivision();
    else if (key == QV_KW("navaldivision"))
        d = new CNavalDivision();
    else
        d = new CAirDivision();
    d->owner = c;
    // A division whose block fails stays in the pool with what it read.
    c->division_pool.AddTail(d);
    d->Read(reader);
}

// Reads one production order. A key that is none of the first three makes a province order, so the
// caller has to filter the keys.
void ReadOwnedDevelopment(CCountry* c, CStatementReader& reader, int32_t key)
{
    CDevelopment* order = nullptr;
    if (key == QV_KW("division_development"))
        order = new CDivisionDevelopment();
    else if (key == QV_KW("brigade_development"))
        order = new CBrigadeDevelopment();
    else if (key == QV_KW("convoy_development"))
        order = new CConvoyDevelopment();
    else
        order = new CProvinceDevelopment();
    // The order joins the queue before its block is read and the result of the read is not tested,
    // so it stays there with whatever was read.
    c->production_queue.AddTail(order);
    order->owner = c;
    order->LoadFromScript(reader);
    // A province order is held by two lists, the country's queue and the province's developments,
    // which share one pointer: removing the order means clearing both. With location 0 or an
    // invalid province it stays in the queue alone.
    if (order->IsProvinceOrder() && order->location != 0 && IsValidProvinceId(int32_t(order->location)))
        GetProvince(order->location)->developments.AddTail(order);
}

// Keeps the newly read leader only when the result is 0. On any other result the new object is
// deleted, and result -3 may hand over an existing leader instead.
void ReadOwnedLeader(CCountry* c, CStatementReader& reader)
{
    auto* leader = new CLeader();
    CLeader* named = nullptr;
    // The call can set this pointer to another leader object; it is looked at only for result -3.
    const int32_t result = leader->LoadFromScript(reader, &named);
    if (result != 0) {
        delete leader;
        // A leader of this country who commands another country's unit was read with that unit,
        // whose country came first: it is this country's again, as it was saved.
        if (result == -3 && named && named->unit && named->unit->GetOwner() != c && !c->leaders.Contains(named)) {
            // The leader leaves the global list before joining the country's, so it does not end
            // up in both.
            GlobalData.leaders.Remove(named);
            named->SetCountry(c);
            c->leaders.AddTail(named);
        }
        return;
    }
    leader->SetCountry(c);
    // A leader listed in the country block itself starts without a command.
    leader->SetUnit(nullptr);
    c->leaders.AddTail(leader);
}

// Ministers live in one global list and are tied to their country by its index, which is how they
// are found again for writing.
void ReadOwnedMinister(CCountry* c, CStatementReader& reader)
{
    auto* minister = new CMinister();
    minister->LoadFromScript(reader);
    minister->country = c->GetIndex();
    // The event carries the minister's id and position, so both must have been read by now. The
    // minister joins the global list only after the event has been handled.
    RouteEventNow(new CKVEvent26B(_CKVEVT_ADD_MINISTER_, c->GetId(), minister->position, minister->GetId(), 0));
    GlobalData.ministers.AddTail(minister);
}

/** Reads the table from another file: its lexer stands in for the reader's until the scope ends. */
void ReadLeaderTableFile(CCountry* c, CStatementReader& reader, const char* path)
{
    // The path comes from script text, so its form is tested before the file system is asked about
    // it. A failure is logged and counted, and the table stays as it was.
    if (!IsRelativeDataPath(path) || !FileExists(path)) {
        LogDebug("\tERROR : Leader table file '%s' of %s is refused or missing.\n", path, OwnedName(c->GetName()));
        ++ExternalErrorCount;
        return;
    }
    // The destructor puts the old lexer back on every way out of the scope, and deletes the one
    // that was opened for the table. Without it the caller would go on reading from the wrong
    // file.
    struct LexerSwap {
        CStatementReader& r;
        CScriptLexer* saved;
        ~LexerSwap()
        {
            delete r.lexer;
            r.lexer = saved;
        }
    } swap{reader, reader.lexer};
    reader.lexer = new CScriptLexer(path, "r");
    c->leader_table->Read(reader);
}

void ReadOwnedLeaderTable(CCountry* c, CStatementReader& reader, CountryBlockEnd& end)
{
    // Set before the value is looked at, so even a refused file or a malformed value keeps
    // FinishCountryOwnedBlock from loading the country's default table.
    end.leader_table_given = true;
    if (!c->leader_table)
        c->leader_table = new LeaderTable();
    if (ValueIsBlock(reader)) {
        c->leader_table->Read(reader);
    } else if (ValueIsText(reader)) {
        // The name is copied because its text belongs to the reader, which is about to read from
        // another file.
        char path[512];
        CopyText(path, int32_t(sizeof path), reader.rhs.text);
        ReadLeaderTableFile(c, reader, path);
    } else {
        reader.ReportError("No filename ");
    }
}

void ReadOwnedSlots(CCountry* c, CStatementReader& reader)
{
    // The ids go through a temporary list because their position matters: the first id belongs to
    // slot 0, the second to slot 1. A short list leaves the remaining slots untouched.
    CLinkedList<CObjectId> ids;
    reader.ReadIdList(kKindTechTeam, ids);
    const int32_t count = OwnedTeamSlotCount();
    int32_t slot = 0;
    // Ids past the slots in use are dropped.
    for (auto* n = ids.head; n && slot < count; n = n->next, ++slot)
        c->research_slots[slot] = n->value.id == 0 ? CObjectId() : n->value;
}

/** Per-country dates: TAG = { date } up to the closing brace; false at the end of the file. */
bool ReadOwnedDates(CStatementReader& reader, CGameDate* dates)
{
    // NextInBlock gives -1 at the end of the file and 0 at the closing brace; other results mean
    // that a new key and value are ready.
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1)
            return false;
        if (r == 0)
            return true;
        // The tag is resolved before the date is read, since reading the date moves the reader
        // past this key.
        const uint32_t id = GetCountryIdByTag(reader.lhs.text);
        // Starts from zero for each entry, so a value that is not a block stores the zero date and
        // not the date of the entry before it.
        CGameDate read{};
        if (ValueIsBlock(reader))
            read.Read(reader);
        // The range is tested only after the date has been read: a tag that gives no usable index
        // must still have its block consumed, or the next pass would start inside it.
        if (id < uint32_t(kCountryTableSize))
            dates[id] = read;
    }
}

// Reads one SpyInfo block, which describes a single country. False means that the file ended
// inside the block; a block that names no usable country is dropped and still counts as read.
bool ReadOwnedSpyInfo(CCountry* c, CStatementReader& reader)
{
    uint32_t id = 0;
    int32_t spies = 0;
    bool friendly = false;
    // Without a date key the entry gets today's date. That is not after today, so WriteOwnedTail
    // does not write it as a pending date.
    CGameDate date = OwnedToday();
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1)
            return false;
        if (r == 0)
            break;
        // Other keys are passed over. If such a key opens a block, the block is skipped whole, so
        // that its contents are not taken for keys of SpyInfo.
        const int32_t key = reader.lhs.kind;
        if (key == QV_KW("country")) {
            id = GetCountryIdByTag(reader.rhs.text);
        } else if (key == QV_KW("NumberOfSpies")) {
            spies = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("date")) {
            if (ValueIsBlock(reader))
                date.Read(reader);
        } else if (key == QV_KW("spyFriendly")) {
            friendly = ValueIsYes(reader);
        } else if (ValueIsBlock(reader) && !SkipScriptBlock(reader)) {
            return false;
        }
    }
    // Values are stored only after the closing brace, because the country key may come after the
    // others. Id 0 is refused along with ids past the table.
    if (id == 0 || id >= uint32_t(kCountryTableSize))
        return true;
    // The count is stored unsigned, so a negative one is turned into 0 first; otherwise -1 would
    // become a huge number of spies.
    c->spies[id] = spies < 0 ? 0u : uint32_t(spies);
    c->spy_friendly[id] = friendly ? 1 : 0;
    c->country_dates[id] = date;
    return true;
}

// Being listed has opposite effects: it clears the export and import flags but sets the stockpile
// flag. Resources that are not listed keep the value they had before.
void ReadOwnedTradeFlags(CCountry* c, CStatementReader& reader, int32_t key)
{
    CLinkedList<int32_t> list;
    reader.ReadIntList(list);
    const char* name = key == QV_KW("do_not_export") ? "do_not_export"
                       : key == QV_KW("do_not_import") ? "do_not_import" : "stockpile";
    for (auto* n = list.head; n; n = n->next) {
        const int32_t r = n->value;
        // Valid resources run from 0 to 5. For do_not_export = { 1 7 }, resource 1 is cleared, 7
        // is reported and skipped, and the loop goes on.
        if (r < 0 || r > 5) {
            if (ErrorDialogSwitch) {
                char text[64];
                std::snprintf(text, sizeof text, "Invalid resource type in %s list!", name);
                CriticalError("%s", text);
            } else {
                LogDebug("\tERROR : Invalid resource type (%d) in %s list in %s, line %d!\n", r, name,
                         reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
            }
            continue;
        }
        if (key == QV_KW("do_not_export"))
            c->export_allowed[r] = 0;
        else if (key == QV_KW("do_not_import"))
            c->import_wanted[r] = 0;
        else
            c->stockpile_flags[r] = 1;
    }
}

/** Known technologies: in a scenario an unknown id is reported and removed, a known one runs its effects. */
void ReadOwnedTechApps(CCountry* c, CStatementReader& reader)
{
    // In a saved game the list is taken as it stands: no effects are run and unknown ids are not
    // removed.
    reader.ReadIdList(kKindDatabaseObject, c->known_technologies);
    if (OwnedBlockSavedGame())
        return;
    for (auto* n = c->known_technologies.head; n;) {
        // The next node is fetched first because the current one may be taken out of the list
        // below.
        auto* next = n->next;
        const CObjectId tech = n->value;
        if (FindRegisteredObject(tech)) {
            if (CountryTechEffects)
                CountryTechEffects(c, tech);
        } else {
            LogDebug("\tERROR : %s has an unknown tech ID (%d) defined in %s, line %d.\n", OwnedName(c->GetName()),
                     int32_t(tech.id), reader.FileName(), reader.MessageLine());
            ++ExternalErrorCount;
            if (ErrorDialogSwitch)
                CriticalError("%s has an unknown tech (%d) defined.", OwnedName(c->GetName()), int32_t(tech.id));
            c->known_technologies.Remove(tech);
        }
        n = next;
    }
}

// With settings false (key ai) the value is either a block of preferences or a file name, and both
// settle the choice of AI file. With settings true (ai_settings) only a block is accepted, and
// neither ai_file nor choose_ai_file changes.
void ReadOwnedAI(CCountry* c, CStatementReader& reader, CountryBlockEnd& end, bool settings)
{
    if (ValueIsBlock(reader)) {
        if (!settings)
            c->ai_file[0] = 0;
        // The earlier value is restored, not simply false, so a read that is itself nested leaves
        // the outer one's setting intact.
        const bool was = CAIPrefs::nestedPrefs;
        CAIPrefs::nestedPrefs = true;
        c->ai_prefs.Read(reader);
        CAIPrefs::nestedPrefs = was;
        if (!settings)
            end.choose_ai_file = false;
    } else if (settings) {
        reader.ReportError("No Left curly");
    } else if (ValueIsText(reader)) {
        c->FindAIFile(reader.rhs.text);
        end.choose_ai_file = false;
    } else {
        reader.ReportError("No filename");
    }
}

// Writes the bare id numbers without their kind; the reading side supplies the kind in its
// ReadIdList call. An empty list gives an empty block, which the callers still write.
CScriptNode* OwnedIdList(const CLinkedList<CObjectId>& list)
{
    auto* block = new CBlockNode();
    for (auto* n = list.head; n; n = n->next)
        block->AppendChild(new CIntNode(int32_t(n->value.id)));
    return block;
}

// Writes the dates in the form ReadOwnedDates reads. With war set, a date counts when its year is
// above 0, even if it is long past; otherwise only dates after today are written.
void WriteOwnedDates(CBlockNode* b, int32_t key, const CGameDate* dates, bool war)
{
    auto* block = new CBlockNode();
    int32_t entries = 0;
    const CGameDate now = OwnedToday();
    for (uint32_t id = 1; id < uint32_t(kCountryTableSize); ++id) {
        // If today is 5 May, a trade date of 5 May or earlier is left out and 6 May is written. A
        // war date from last year is written as well.
        if (war ? dates[id].year <= 0 : !dates[id].IsAfter(now))
            continue;
        block->AppendChild(new CPairNode(new CIdNode(CObjectId(kKindCountry, id)), dates[id].Write()));
        ++entries;
    }
    // The pair takes the block over. A block without entries is given to no one, so it is deleted
    // here and the key is left out.
    if (entries > 0)
        AddNodePair(b, key, block);
    else
        delete block;
}

// The listed value is the one that puts a resource in the list: 0 for the export and import flags,
// 1 for stockpile, matching what ReadOwnedTradeFlags stores.
void WriteOwnedTradeFlags(CBlockNode* b, int32_t key, const uint8_t* flags, uint8_t listed)
{
    auto* block = new CBlockNode();
    int32_t entries = 0;
    for (int32_t r = 0; r < 6; ++r)
        if (flags[r] == listed) {
            block->AppendChild(new CIntNode(r));
            ++entries;
        }
    if (entries > 0)
        AddNodePair(b, key, block);
    else
        delete block;
}

// Writes the closing rows of the country under keys that ReadCountryOwnedKey understands, so a key
// changed here must be changed there too.
void WriteOwnedTail(CCountry* c, CBlockNode* b)
{
    AddNodePair(b, QV_KW("techapps"), OwnedIdList(c->known_technologies));
    auto* inventions = new CBlockNode();
    // Nodes of this list can be marked removed while still linked, so the mark has to be tested.
    for (auto* n = c->inventions.head; n; n = n->next)
        if (!n->removed)
            inventions->AppendChild(new CIntNode(int32_t(n->value)));
    AddNodePair(b, QV_KW("inventions"), inventions);
    AddNodePair(b, QV_KW("blueprints"), OwnedIdList(c->blueprints));
    AddNodePair(b, QV_KW("deactivate"), OwnedIdList(c->deactivated_technologies));
    for (auto* n = c->research_projects.head; n; n = n->next)
        AddNodePair(b, QV_KW("application"), n->value->Write());
    // The key is written even without a table. When the save is read, the empty block sets
    // leader_table_given, so the default table file is not loaded into a country that had none.
    AddNodePair(b, QV_KW("leadertable"), c->leader_table ? c->leader_table->Write() : new CBlockNode());
    for (auto* n = c->units.head; n; n = n->next) {
        CUnit* u = n->value;
        // Aircraft aboard a fleet and land units with a carrier get no row of their own here; a
        // row would bring them back as units standing on the map by themselves.
        if (CAirUnit* air = u->AsAirUnit()) {
            if (!air->GetCarryingFleet())
                AddNodePair(b, QV_KW("airunit"), u->Write());
        } else if (u->AsNavalUnit()) {
            AddNodePair(b, QV_KW("navalunit"), u->Write());
        } else if (u->AsLandUnit()) {
            if (!u->carrier)
                AddNodePair(b, QV_KW("landunit"), u->Write());
        }
    }
    for (auto* n = c->convoys.head; n; n = n->next)
        AddNodePair(b, QV_KW("convoy"), n->value->Write());
    for (auto* n = c->division_pool.head; n; n = n->next) {
        CDivision* d = n->value;
        // The first flag that is set decides, in the order land, naval, air. A division with none
        // of them gets key 0 and is not written.
        const int32_t key = d->flags[kFlagLand]    ? QV_KW("landdivision")
                            : d->flags[kFlagNaval] ? QV_KW("navaldivision")
                            : d->flags[kFlagAir]   ? QV_KW("airdivision") : 0;
        if (key)
            AddNodePair(b, key, d->Write());
    }
    for (auto* n = c->production_queue.head; n; n = n->next) {
        CDevelopment* o = n->value;
        // An order that answers no to all three questions is written as a division order.
        const int32_t key = o->IsProvinceOrder()   ? QV_KW("province_development")
                            : o->IsBrigadeOrder() ? QV_KW("brigade_development")
                            : o->IsConvoyOrder()  ? QV_KW("convoy_development") : QV_KW("division_development");
        AddNodePair(b, key, o->Write());
    }
    WriteOwnedDates(b, QV_KW("diplomaticdates"), c->diplomatic_dates, false);
    WriteOwnedDates(b, QV_KW("tradedates"), c->trade_dates, false);
    WriteOwnedDates(b, QV_KW("wardates"), c->war_dates, true);
    const CGameDate now = OwnedToday();
    for (uint32_t id = 0; id < uint32_t(kCountryTableSize); ++id) {
        // A row is needed if there are spies or the date is still ahead. With 0 spies and
        // tomorrow's date it holds just country and date, and reading it gives 0 spies again.
        const bool future = c->country_dates[id].IsAfter(now);
        if (c->spies[id] == 0 && !future)
            continue;
        auto* spy = new CBlockNode();
        AddStringPair(spy, QV_KW("country"), GetCountryTag(id));
        if (c->spies[id] > 0)
            AddIntPair(spy, QV_KW("NumberOfSpies"), int32_t(c->spies[id]));
        if (future)
            AddDatePair(spy, QV_KW("date"), c->country_dates[id]);
        AddNodePair(b, QV_KW("SpyInfo"), spy);
    }
    WriteOwnedTradeFlags(b, QV_KW("do_not_export"), c->export_allowed, 0);
    WriteOwnedTradeFlags(b, QV_KW("do_not_import"), c->import_wanted, 0);
    WriteOwnedTradeFlags(b, QV_KW("stockpile"), c->stockpile_flags, 1);
}

}  // namespace

// Accepts only paths that stay relative: no empty text, no leading slash of either kind, and no
// colon, which rules out drive letters.
bool IsRelativeDataPath(const char* path)
{
    if (!path || !path[0] || path[0] == '\\' || path[0] == '/' || std::strchr(path, ':'))
        return false;
    // Refuse ".." as any path part.
    const char* part = path;
    // The terminator ends a part just as a slash does, so a closing ".." is refused too. In
    // db\..\x the second part is two characters long and both are dots, which gives false; a name
    // such as a..b passes.
    for (const char* p = path;; ++p)
        if (*p == '\\' || *p == '/' || *p == 0) {
            if (p - part == 2 && part[0] == '.' && part[1] == '.')
                return false;
            if (*p == 0)
                return true;
            part = p + 1;
        }
}

// Handles one key of the country block. kOwnedKeyNotMine leaves the key to the caller with nothing
// consumed, kOwnedKeyEnd means that reading stopped inside a nested block, and kOwnedKeyDone
// covers the rest, including values that were ignored or reported.
int32_t ReadCountryOwnedKey(CCountry* c, CStatementReader& reader, int32_t key, CountryBlockEnd& end)
{
    if (key == QV_KW("landunit") || key == QV_KW("navalunit") || key == QV_KW("airunit")) {
        if (OwnedRequireBlock(reader, "No Left curly"))
            ReadOwnedMapUnit(c, reader, key);
    } else if (key == QV_KW("landdivision") || key == QV_KW("navaldivision") || key == QV_KW("airdivision")) {
        if (ValueIsBlock(reader))
            ReadOwnedDivision(c, reader, key);
    } else if (key == QV_KW("convoy")) {
        auto* convoy = new CConvoy(c);
        // Unlike divisions and production orders, a convoy joins its list only after a successful
        // read, so a failed one can simply be deleted.
        if (convoy->LoadFromScript(reader) != 0)
            delete convoy;
        else
            c->convoys.AddTail(convoy);
    } else if (key == QV_KW("division_development") || key == QV_KW("brigade_development") ||
               key == QV_KW("province_development") || key == QV_KW("convoy_development")) {
        if (ValueIsBlock(reader))
            ReadOwnedDevelopment(c, reader, key);
    } else if (key == QV_KW("leader")) {
        if (OwnedRequireBlock(reader, "No left curly"))
            ReadOwnedLeader(c, reader);
    } else if (key == QV_KW("leadertable")) {
        ReadOwnedLeaderTable(c, reader, end);
    } else if (key == QV_KW("dormant_leaders") || key == QV_KW("dormant_teams") ||
               key == QV_KW("dormant_ministers")) {
        // These ids are only collected here. They are acted on in FinishCountryOwnedBlock, so the
        // lists may stand before the leaders they name.
        if (ValueIsBlock(reader)) {
            if (key == QV_KW("dormant_leaders"))
                reader.ReadIdList(kKindLeader, end.dormant_leaders);
            else if (key == QV_KW("dormant_teams"))
                reader.ReadIdList(kKindTechTeam, end.dormant_teams);
            else
                reader.ReadIdList(kKindMinisterObject, end.dormant_ministers);
        }
    } else if (key == QV_KW("minister")) {
        if (OwnedRequireBlock(reader, "No left curly"))
            ReadOwnedMinister(c, reader);
    } else if (key == QV_KW("tech_team")) {
        auto* team = new CTechTeam();
        team->LoadFromScript(reader);
        team->country = int32_t(c->GetIndex());
        c->tech_teams.AddTail(team);
    } else if (key == QV_KW("team_slots")) {
        if (ValueIsBlock(reader))
            ReadOwnedSlots(c, reader);
    } else if (key == QV_KW("application")) {
        auto* project = new CTechProject(c);
        c->research_projects.AddTail(project);
        project->LoadFromScript(reader);
    } else if (key == QV_KW("policy")) {
        if (OwnedRequireBlock(reader, "No Left curly")) {
            // An existing policy object is reused, so a second policy block is read into the same
            // object.
            if (!c->policy)
                c->policy = new CDomesticPolicy(c);
            c->policy->Read(reader);
        }
    } else if (key == QV_KW("ai") || key == QV_KW("ai_settings")) {
        ReadOwnedAI(c, reader, end, key == QV_KW("ai_settings"));
    } else if (key == QV_KW("control")) {
        const uint32_t id = GetCountryIdByTag(reader.rhs.text);
        if (id < uint32_t(kCountryTableSize))
            c->military_control[id] = 1;
    } else if (key == QV_KW("diplomaticdates") || key == QV_KW("tradedates") || key == QV_KW("wardates")) {
        if (ValueIsBlock(reader)) {
            CGameDate* dates = key == QV_KW("diplomaticdates") ? c->diplomatic_dates
                               : key == QV_KW("tradedates")    ? c->trade_dates : c->war_dates;
            // A false result means the file ended before the closing brace, so there is nothing
            // left for the caller to read.
            if (!ReadOwnedDates(reader, dates))
                return kOwnedKeyEnd;
        }
    } else if (key == QV_KW("SpyInfo")) {
        if (ValueIsBlock(reader) && !ReadOwnedSpyInfo(c, reader))
            return kOwnedKeyEnd;
    } else if (key == QV_KW("do_not_export") || key == QV_KW("do_not_import") || key == QV_KW("stockpile")) {
        if (ValueIsBlock(reader))
            ReadOwnedTradeFlags(c, reader, key);
    } else if (key == QV_KW("vp")) {
        if (ValueIsNumber(reader)) {
            // The points go to two places. WriteCountryOwnedRows saves the entry at index 5 of
            // base_vp, not victory_points.
            const float points = float(TextToReal(reader.rhs.text));
            c->victory_points = points;
            c->base_vp.AddPoints(5, points);
        }
    } else if (key == QV_KW("free")) {
        if (ValueIsBlock(reader))
            c->free_resources.Read(reader);
    } else if (key == QV_KW("combatlosses") || key == QV_KW("attritionlosses") || key == QV_KW("disbandlosses")) {
        // The record is local: the block is parsed to move the reader past it, and its figures are
        // not kept.
        CLossRecord record;
        if (ValueIsBlock(reader) && record.LoadFromScript(reader) < 0)
            return kOwnedKeyEnd;
    } else if (key == QV_KW("techapps")) {
        if (ValueIsBlock(reader))
            ReadOwnedTechApps(c, reader);
    } else if (key == QV_KW("inventions")) {
        // The invention events the country received: the daily draw never offers them again.
        if (ValueIsBlock(reader)) {
            CLinkedList<CObjectId> received;
            reader.ReadIdList(kKindScriptedEvent, received);
            for (auto* n = received.head; n; n = n->next) {
                const uint32_t id = n->value.id;  // a copy: the id field is packed
                // Skips ids the country already has, so a repeated id or a second inventions block
                // adds no duplicates.
                if (!c->inventions.Contains(id))
                    c->inventions.AddTail(id);
            }
        }
    } else if (key == QV_KW("blueprints") || key == QV_KW("deactivate")) {
        if (ValueIsBlock(reader))
            reader.ReadIdList(kKindDatabaseObject, key == QV_KW("blueprints") ? c->blueprints : c->deactivated_technologies);
    } else if (key == QV_KW("archivedgameevents")) {
        if (ValueIsBlock(reader)) {
            CLinkedList<CDatedObjectId> dated;
            if (reader.ReadDatedIdList(7, dated) < 0)
                reader.ReportError("country.archivedgameevents");
            // Only the id is kept and the date is dropped. Entries read before an error are still
            // added.
            for (auto* n = dated.head; n; n = n->next)
                c->archived_game_events.AddTail(n->value.id);
        }
    } else {
        return kOwnedKeyNotMine;
    }
    return kOwnedKeyDone;
}

namespace {
// Points into the CMinistersByCountry object that is alive at the moment, or is null when there is
// none.
const std::vector<std::vector<CMinister*>>* MinistersGrouped = nullptr;
}  // namespace

// Groups the ministers by country once, so that writing every country need not walk the whole
// global list each time. An object made while another is alive does nothing and leaves the first
// one's groups in use.
CMinistersByCountry::CMinistersByCountry()
{
    if (MinistersGrouped)
        return;
    outermost_ = true;
    byCountry_.resize(size_t(kCountryTableSize));
    // The groups are a snapshot of plain pointers: ministers added later are missed, and none may
    // be deleted while the object lives.
    for (auto* n = GlobalData.ministers.head; n; n = n->next)
        if (n->value && n->value->country < uint32_t(kCountryTableSize))
            byCountry_[n->value->country].push_back(n->value);
    MinistersGrouped = &byCountry_;
}

CMinistersByCountry::~CMinistersByCountry()
{
    // Only the object that set the pointer clears it; an inner one ending earlier must not take
    // the groups away from the outer one.
    if (outermost_)
        MinistersGrouped = nullptr;
}

// Writes the rows that belong at one position of the country block. The caller has to pass each
// position once, between its own rows, to get a complete block.
void WriteCountryOwnedRows(CCountry* c, CBlockNode* b, OwnedRows rows)
{
    switch (rows) {
    case OwnedRows::kAfterName:
        AddNodePair(b, QV_KW("ai"), c->ai_prefs.Write());
        break;
    case OwnedRows::kAfterGovType:
        if (c->policy)
            AddNodePair(b, QV_KW("policy"), c->policy->Write());
        break;
    case OwnedRows::kAfterLastPeace: {
        CLossRecord record;
        AddNodePair(b, QV_KW("combatlosses"), record.Write());
        AddNodePair(b, QV_KW("attritionlosses"), record.Write());
        AddNodePair(b, QV_KW("disbandlosses"), record.Write());
        break;
    }
    case OwnedRows::kAfterDoubleNuke:
        for (uint32_t id = 0; id < uint32_t(kCountryTableSize); ++id)
            if (c->military_control[id])
                AddCountryPair(b, QV_KW("control"), id);
        break;
    case OwnedRows::kBeforeOffices:
        for (auto* n = c->leaders.head; n; n = n->next)
            if (!n->value->IsExcluded())
                AddNodePair(b, QV_KW("leader"), n->value->Write());
        // Both ways give the same rows in the same order, since the groups were filled in the
        // order of the global list. The slower walk serves calls made without a
        // CMinistersByCountry object.
        if (MinistersGrouped && c->GetIndex() < MinistersGrouped->size()) {
            for (CMinister* m : (*MinistersGrouped)[c->GetIndex()])
                AddNodePair(b, QV_KW("minister"), m->Write());
        } else {
            for (auto* n = GlobalData.ministers.head; n; n = n->next)
                if (n->value && n->value->country == c->GetIndex())
                    AddNodePair(b, QV_KW("minister"), n->value->Write());
        }
        break;
    case OwnedRows::kAfterOffices: {
        for (auto* n = c->tech_teams.head; n; n = n->next)
            AddNodePair(b, QV_KW("tech_team"), n->value->Write());
        auto* slots = new CBlockNode();
        // Empty slots are written too, as their id, so that each team returns to its own slot;
        // ReadOwnedSlots turns a 0 back into an empty slot.
        const int32_t count = OwnedTeamSlotCount();
        for (int32_t s = 0; s < count; ++s)
            slots->AppendChild(new CIntNode(int32_t(c->research_slots[s].id)));
        AddNodePair(b, QV_KW("team_slots"), slots);
        break;
    }
    case OwnedRows::kAfterManpower:
        AddNodePair(b, QV_KW("free"), c->free_resources.Write());
        break;
    case OwnedRows::kAfterCarriers: {
        // No row is written for 0 points.
        const float points = c->base_vp.values[5];
        if (points != 0.0f)
            AddFloatPair(b, QV_KW("vp"), points);
        break;
    }
    case OwnedRows::kAfterProvinces:
        WriteOwnedTail(c, b);
        break;
    }
}

// Does the work that has to wait until the whole country block has been read: the dormant lists
// are applied first, then a default leader table is loaded if the block gave none.
void FinishCountryOwnedBlock(CCountry* c, CStatementReader& reader, CountryBlockEnd& end)
{
    for (auto* n = end.dormant_leaders.head; n; n = n->next) {
        // An id that names no registered leader is passed over, so an event is made only for
        // leaders that exist.
        if (!FindRegisteredObject(n->value))
            continue;
        auto* kill = new CCatalogueEvent(_CKVEVT_KILL_LEADER_, c->GetId());
        kill->SetId(14, n->value);
        RouteEventNow(kill);
    }
    CLinkedList<CObjectId>* teams = GlobalData.GetDormantTeams();
    // The dormant teams of all countries share one list, hence the test for duplicates. If the
    // list is null, the ids are dropped.
    for (auto* n = end.dormant_teams.head; teams && n; n = n->next)
        if (!teams->Contains(n->value))
            teams->AddTail(n->value);
    CLinkedList<CObjectId>* ministers = GlobalData.GetDormantMinisters();
    for (auto* n = end.dormant_ministers.head; ministers && n; n = n->next)
        if (!ministers->Contains(n->value))
            ministers->AddTail(n->value);
    // The default file is a last resort: a table given in the block, even an empty one, or one
    // that already has entries is left alone.
    if (end.leader_table_given || (c->leader_table && c->leader_table->GetCount() > 0))
        return;
    char path[128];
    // The tag is appended directly, so a tag ABC gives db\leaders\leadersABC, without an
    // extension.
    std::snprintf(path, sizeof path, "db\\leaders\\leaders%s", GetCountryTag(c->GetIndex()));
    if (!FileExists(path))
        return;
    if (!c->leader_table)
        c->leader_table = new LeaderTable();
    ReadLeaderTableFile(c, reader, path);
}
