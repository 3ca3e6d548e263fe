/*
 * Reads and writes the header block of a scenario or saved game, and reaches the player's option
 * values inside the raw settings block. Read dispatches on the key of each statement. Nation
 * blocks become objects owned by `nations`, which is indexed by country id, while `nationOrder`
 * remembers the order of reading. Reading also has effects outside the object: it sets up the
 * object registries, fills the player's option list and sets ScenarioOptionFlag. Write takes much
 * of its data from the running game instead of the stored fields, notably the date and the
 * options.
 */
#include "scenario/ScenarioInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "engine/GameTimer.h"
#include "scenario/NationReplacementTable.h"
#include "core/GameSettings.h"
#include "scenario/GameSession.h"
#include "scenario/GameVersion.h"
#include "scenario/ScenarioInfoCountry.h"
#include "scenario/ScriptHelpers.h"

namespace {

/** By the countries' localised names, byte by byte: the order follows the player's language. */
bool CompareNationsByName(uint32_t a, uint32_t b)
{
    return std::strcmp(GetCountryName(int32_t(a)), GetCountryName(int32_t(b))) < 0;
}
const char* const kOptionKeys[kScenarioOptionCount] = {"set_ai_aggresive", "set_difficulty", "set_gamespeed",
                                                        "share_country",    "democracy_war",  "enddate",
                                                        "ictakeover",       "teamtakeover"};

// Negative when the keyword is none of the eight; otherwise the index fits `options`, kOptionKeys
// and kGameOptionOffsets alike, so the three must keep one order.
int32_t OptionIndexOf(int32_t key) { return IndexOfKeyword(kOptionKeys, kScenarioOptionCount, key); }

/** An `option` block (`tag`, `name`, `status`) for the player's option list; false at the end of input. */
bool ReadOptionRecord(CStatementReader& reader)
{
    // Collected first and handed over after the closing brace, so the keys may come in any order.
    // A missing key leaves an empty text or a status of 0.
    char tag[256] = {};
    char name[256] = {};
    uint8_t status = 0;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            break;
        if (r == -1)
            return false;
        if (reader.lhs.kind == QV_KW("tag"))
            CopyText(tag, sizeof tag, reader.rhs.text);
        else if (reader.lhs.kind == QV_KW("name"))
            CopyText(name, sizeof name, reader.rhs.text);
        else if (reader.lhs.kind == QV_KW("status"))
            status = ValueIsYes(reader);
        else if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
            return false;
    }
    // Without settings the block is still read to its end, but its content is dropped.
    if (GameSettings)
        GameSettings->AddScenarioOption(tag, name, status);
    return true;
}

// Every machine reads a game file under the host's kind of ids (see CGameSession::StartScenario).
constexpr uint32_t kLoadPlayerIndex = 0;
}  // namespace

int32_t PlayerGameOption(int32_t index)
{
    if (!GameSettings || !GameSettings->block || index < 0 || index >= kScenarioOptionCount)
        return 0;
    // Put together byte by byte, lowest first, because an offset such as 866 is not a multiple of
    // four. Bytes 2C 01 00 00 give 300.
    const uint8_t* p = GameSettings->block + kGameOptionOffsets[index];
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void SetPlayerGameOption(int32_t index, int32_t value)
{
    if (!GameSettings || !GameSettings->block || index < 0 || index >= kScenarioOptionCount)
        return;
    // The same byte order as in PlayerGameOption, so a stored value reads back unchanged, negative
    // ones included.
    uint8_t* p = GameSettings->block + kGameOptionOffsets[index];
    for (int32_t i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(uint32_t(value) >> (8 * i));
}

bool ScenarioOptionFlag = false;

ScenarioInfo::ScenarioInfo() = default;

ScenarioInfo::~ScenarioInfo() { ReleaseNations(); }

bool ScenarioInfo::HasNation(uint32_t countryId) const
{
    // The bound is tested first, so an id of 344 or more answers false without touching the array.
    return countryId < uint32_t(kScenarioNationSlots) && nations[countryId] != nullptr;
}

void ScenarioInfo::ReplaceNation(uint32_t newId, uint32_t oldId)
{
    // Nothing happens for equal ids: without that test the delete below would destroy the very
    // nation being moved.
    if (newId == oldId || !HasNation(oldId) || newId >= uint32_t(kScenarioNationSlots))
        return;
    // A nation already at the new id gives way to the one that moves there.
    delete nations[newId];
    nations[newId] = nations[oldId];
    // The object now belongs to the new slot. Left in both, it would be deleted twice by
    // ReleaseNations.
    nations[oldId] = nullptr;
    // Resetting drops the texts read for the old country in favour of the new one's defaults. The
    // nation's `readId` still names the country it was read as.
    nations[newId]->SetDescriptionDefaults(newId, true);
    for (int32_t i = 0; i < kShownNationCount && i < kScenarioNationSlots; ++i)
        if (nationOrder[i] == oldId)
            nationOrder[i] = newId;
}

void ScenarioInfo::ReleaseNations()
{
    // Leaves `nationOrder` and `nationCount` as they are; Write passes over positions whose slot
    // is empty.
    for (CScenarioInfoCountry*& nation : nations) {
        delete nation;
        nation = nullptr;
    }
}

void ScenarioInfo::ReadNation(CStatementReader& reader, uint32_t countryId)
{
    // Loaded before the room is checked, so that the block's statements are consumed even when the
    // nation is then left out.
    auto* nation = new CScenarioInfoCountry(countryId, this);
    // A nation block returning -2 leaves the rest of its statements to the header.
    nation->LoadFromScript(reader);
    // This bound also protects `nationOrder` and NationReplacementTable below, both indexed by the
    // count.
    if (nationCount >= kScenarioNationSlots) {
        if (ValidationSwitch)
            LogDebug("\tWARNING : More than %d nation blocks in %s; %s is left out.\n", kScenarioNationSlots,
                     reader.FileName(), GetCountryTag(countryId));
        delete nation;
        return;
    }
    // A tag given twice: the later block takes the country's place.
    delete nations[countryId];
    nations[countryId] = nation;
    // The position must be entered before the replacement, because ReplaceNation rewrites the
    // entries that hold the old id. With 17 at position 2 of the table, the nation moves to slot
    // 17 and `nationOrder[2]` becomes 17.
    const int32_t position = nationCount;
    nationOrder[position] = countryId;
    nation->readId = countryId;
    const uint32_t replacement = NationReplacementTable[position];
    if (replacement != 0)
        ReplaceNation(replacement, countryId);
    ++nationCount;
}

int32_t ScenarioInfo::Read(CStatementReader& reader)
{
    // These fields go back to their defaults because a file need not name them. Others, such as
    // `name`, `startdate` and `free`, keep their earlier values when the header is silent.
    combat = tutorial = saved = 0;
    optionmode = 0;
    ScenarioOptionFlag = false;
    for (int32_t& o : options)
        o = -1;
    startyear = -1;
    tutorialfile[0] = '\0';
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1)
            return -2;  // the file ended inside the header
        if (r == 0)
            break;
        const int32_t key = reader.lhs.kind;
        if (key == QV_KW("name")) {
            if (ValueIsText(reader))
                CopyText(name, sizeof name, reader.rhs.text);
        } else if (key == QV_KW("which") || key == QV_KW("desc") || key == QV_KW("picture")) {
            // Accepted but not kept. A block must be skipped whole, or its contents would be taken
            // for header fields.
            if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
                return -2;
        } else if (key == QV_KW("tutorial")) {
            tutorial = ValueIsYes(reader);
        } else if (key == QV_KW("startdate")) {
            if (ValueIsBlock(reader))
                startdate.Read(reader);
        } else if (key == QV_KW("startyear")) {
            startyear = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("endyear") || key == QV_KW("optionmode")) {
            // Both keys fill the same field; the later one in the file wins.
            optionmode = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("saved")) {
            saved = 1;  // whatever the value
        } else if (key == QV_KW("combat")) {
            combat = ValueIsYes(reader);
        } else if (key == QV_KW("free")) {
            free = ValueIsYes(reader);
        } else if (key == QV_KW("optionfile")) {
            if (ValueIsText(reader))
                CopyText(optionfile, sizeof optionfile, reader.rhs.text);
        } else if (key == QV_KW("tutorialfile")) {
            if (ValueIsText(reader))
                CopyText(tutorialfile, sizeof tutorialfile, reader.rhs.text);
        } else if (key == QV_KW("id")) {
            // A header may hold several `id` entries, since Write puts out one for each nonzero id
            // it collects. Each that is not null is passed to ResetObjectRegistries in turn.
            CObjectId savedId;
            if (ValueIsBlock(reader))
                ReadObjectId(savedId, reader);
            // A null id would start the registries afresh under the objects already in them.
            if (!savedId.IsNull())
                ResetObjectRegistries(savedId, kLoadPlayerIndex);
            else if (!RegistriesPresent)
                ResetObjectRegistries(CObjectId(), kLoadPlayerIndex);
        } else if (key == QV_KW("selectable")) {
            if (ValueIsBlock(reader))
                reader.ReadTagList(selectable);
        } else if (key == QV_KW("option")) {
            ScenarioOptionFlag = true;
            if (ValueIsBlock(reader) && !ReadOptionRecord(reader))
                return -2;
        } else if (const int32_t opt = OptionIndexOf(key); opt >= 0 && key != kTokenText) {
            // A key of the plain text kind is kept out of this branch, so that it can go on to the
            // country tag lookup below.
            options[opt] = TextToInt(reader.rhs.text);
        } else {
            // Tried last: what is no known field may still be a country tag. Id 0, an id beyond
            // the slots or a value that is not a block makes the header fail.
            const uint32_t nation = GetCountryIdByTag(reader.lhs.text);
            if (nation != 0 && nation < uint32_t(kScenarioNationSlots) && ValueIsBlock(reader)) {
                ReadNation(reader, nation);
                continue;
            }
            reader.ReportError("ScenarioInfo : Unexpected field");
            return -2;
        }
    }
    // Sorted by the countries' localised names, byte by byte; ids of 0 dropped.
    std::vector<uint32_t> ids;
    // Copied out, sorted and put back. Zeros do not count towards the limit of 344, and ids past
    // it are dropped.
    for (auto* n = selectable.head; n && ids.size() < size_t(kScenarioNationSlots); n = n->next)
        if (n->value != 0)
            ids.push_back(n->value);
    // Stable, so countries with equal names keep the order of the file.
    std::stable_sort(ids.begin(), ids.end(), CompareNationsByName);
    selectable.RemoveAll();
    for (uint32_t id : ids)
        selectable.AddTail(id);
    // Catches a header without any `id` entry.
    if (!RegistriesPresent)
        ResetObjectRegistries(CObjectId(), kLoadPlayerIndex);
    return 0;
}

// Returns a new tree and also changes the object: `optionfile` is overwritten with the name
// derived from the session's file.
CBlockNode* ScenarioInfo::Write()
{
    auto* block = new CBlockNode();
    AddStringPair(block, QV_KW("name"), name);
    // Read passes over this entry, so the version text has no effect on reading the header.
    AddStringPair(block, QV_KW("which"), GameVersion.versionText);
    AddBoolPair(block, QV_KW("tutorial"), tutorial != 0);
    const CGameDate* now = GetCurrentGameDate();
    // The current date is saved as the start date, so that reading the file back gives the date of
    // the save. The field itself is not changed.
    AddDatePair(block, QV_KW("startdate"), now ? *now : startdate);
    AddIntPair(block, QV_KW("startyear"), startyear);
    AddBoolPair(block, QV_KW("saved"), true);
    AddBoolPair(block, QV_KW("combat"), combat != 0);
    AddBoolPair(block, QV_KW("free"), free != 0);
    AddIntPair(block, QV_KW("optionmode"), optionmode);
    // These are the settings' values, not the `options` read from the file. Without settings each
    // is written as 0, not as the -1 that stands for "not fixed".
    for (int32_t i = 0; i < kScenarioOptionCount; ++i)
        AddIntPair(block, LookupKeywordId(kOptionKeys[i]), PlayerGameOption(i));
    char file[512];
    // A session file named "autumn" gives "autumn.cfg"; without a session only ".cfg" remains.
    std::snprintf(file, sizeof file, "%s.cfg", GameSession ? GameSession->fileName : "");
    CopyText(optionfile, sizeof optionfile, file);
    AddStringPair(block, QV_KW("optionfile"), optionfile);
    auto* list = new CBlockNode();
    for (auto* n = selectable.head; n; n = n->next)
        list->AppendChild(new CIdNode(CObjectId(kKindCountry, n->value)));
    AddNodePair(block, QV_KW("selectable"), list);
    constexpr int32_t kKinds = 4711;
    std::vector<CObjectId> highest(kKinds);
    // Entries whose id is still 0 are left out below; the others are what Read needs to set up the
    // registries on loading.
    CollectHighestDynamicIds(highest.data(), kKinds);
    for (const CObjectId& id : highest)
        if (id.id != 0)
            AddNodePair(block, QV_KW("id"), new CIdNode(id));
    // Written in reading order under the current id, not `readId`. Nations without a live country
    // or with an empty slot are left out.
    for (int32_t i = 0; i < nationCount && i < kScenarioNationSlots; ++i) {
        const uint32_t c = nationOrder[i];
        if (c >= uint32_t(kScenarioNationSlots) || !GetCountry(c) || !nations[c])
            continue;
        block->AppendChild(new CPairNode(new CIdNode(CObjectId(kKindCountry, c)), nations[c]->Write()));
    }
    return block;
}
