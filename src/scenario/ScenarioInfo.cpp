#include "scenario/ScenarioInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "engine/GameTimer.h"
#include "scenario/GameSession.h"
#include "scenario/ScriptHelpers.h"

int32_t PlayerGameOptions[kScenarioOptionCount] = {0, 0, 0, 0, 0, 0, 0, 0};
const char* const GameVersionText = "Quorvane v 1.05.1 (QVQV)";

namespace {
const char* const kOptionKeys[kScenarioOptionCount] = {"set_ai_aggresive", "set_difficulty", "set_gamespeed",
                                                        "share_country",    "democracy_war",  "enddate",
                                                        "ictakeover",       "teamtakeover"};
}  // namespace

ScenarioInfo::ScenarioInfo() = default;

int32_t ScenarioInfo::Read(CStatementReader& reader)
{
    combat = tutorial = saved = 0;
    optionmode = 0;
    for (int32_t& o : options)
        o = -1;
    startyear = -1;
    tutorialfile[0] = '\0';
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == -1)
            return -2;  // the file ended inside the header
        if (r != 1) {
            const ScriptToken& next = reader.Peek();
            if (next.kind == kTokenCloseBrace) {
                reader.Next();
                break;
            }
            if (next.kind == kTokenEnd)
                return -2;
            continue;
        }
        const int32_t key = reader.lhs.kind;
        if (key == QV_KW("name")) {
            if (ValueIsText(reader))
                CopyText(name, sizeof name, reader.rhs.text);
        } else if (key == QV_KW("which") || key == QV_KW("desc") || key == QV_KW("picture")) {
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
            optionmode = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("saved")) {
            saved = 1;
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
            CObjectId saved_id;
            if (ValueIsBlock(reader))
                ReadObjectId(saved_id, reader);
            ResetObjectRegistries(saved_id, 0);
        } else if (key == QV_KW("selectable")) {
            if (ValueIsBlock(reader))
                reader.ReadTagList(selectable);
        } else if (key == QV_KW("option")) {
            if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
                return -2;
        } else {
            int32_t opt = -1;
            for (int32_t i = 0; i < kScenarioOptionCount; ++i)
                if (key == LookupKeywordId(kOptionKeys[i]) && key != kTokenText)
                    opt = i;
            // The eight keys are looked up once each; the loop above compares against them.
            if (opt >= 0) {
                options[opt] = TextToInt(reader.rhs.text);
                continue;
            }
            const uint32_t nation = GetCountryIdByTag(reader.lhs.text);
            if (nation != 0 && ValueIsBlock(reader)) {
                // The nation's own block belongs to the selectable-nation reader; kept in file order.
                if (nationCount < kScenarioNationSlots)
                    nationOrder[nationCount++] = nation;
                if (!SkipScriptBlock(reader))
                    return -2;
                continue;
            }
            reader.ReportError("ScenarioInfo : Unexpected field");
            return -2;
        }
    }
    // Sorted by the countries' localised names, byte by byte; ids of 0 dropped.
    std::vector<uint32_t> ids;
    for (auto* n = selectable.head; n && ids.size() < size_t(kScenarioNationSlots); n = n->next)
        if (n->value != 0)
            ids.push_back(n->value);
    std::stable_sort(ids.begin(), ids.end(), [](uint32_t a, uint32_t b) {
        return std::strcmp(GetCountryName(int32_t(a)), GetCountryName(int32_t(b))) < 0;
    });
    selectable.RemoveAll();
    for (uint32_t id : ids)
        selectable.AddTail(id);
    if (!RegistriesPresent)
        ResetObjectRegistries(CObjectId(), 0);
    return 0;
}

CBlockNode* ScenarioInfo::Write()
{
    auto* block = new CBlockNode();
    AddStringPair(block, QV_KW("name"), name);
    AddStringPair(block, QV_KW("which"), GameVersionText);
    AddBoolPair(block, QV_KW("tutorial"), tutorial != 0);
    const CGameDate* now = GetCurrentGameDate();
    AddDatePair(block, QV_KW("startdate"), now ? *now : startdate);
    AddIntPair(block, QV_KW("startyear"), startyear);
    AddBoolPair(block, QV_KW("saved"), true);
    AddBoolPair(block, QV_KW("combat"), combat != 0);
    AddBoolPair(block, QV_KW("free"), free != 0);
    AddIntPair(block, QV_KW("optionmode"), optionmode);
    for (int32_t i = 0; i < kScenarioOptionCount; ++i)
        AddIntPair(block, LookupKeywordId(kOptionKeys[i]), PlayerGameOptions[i]);
    char file[512];
    std::snprintf(file, sizeof file, "%s.cfg", GameSession ? GameSession->fileName : "");
    CopyText(optionfile, sizeof optionfile, file);
    AddStringPair(block, QV_KW("optionfile"), optionfile);
    auto* list = new CBlockNode();
    for (auto* n = selectable.head; n; n = n->next)
        list->AppendChild(new CIdNode(CObjectId(kKindCountry, n->value)));
    AddNodePair(block, QV_KW("selectable"), list);
    constexpr int32_t kKinds = 4711;
    std::vector<CObjectId> highest(kKinds);
    CollectHighestDynamicIds(highest.data(), kKinds);
    for (const CObjectId& id : highest)
        if (id.id != 0)
            AddNodePair(block, QV_KW("id"), new CIdNode(id));
    return block;
}
