#include "scenario/ScenarioReader.h"

#include <cstring>

#include "core/Log.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryFactory.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "gamescreen/HumanCountry.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScriptHelpers.h"
#include "scenario/ScriptWriter.h"

namespace {

constexpr int kMaxIncludeDepth = 16;
int includeDepth = 0;

/** Any value of a statement: a block is passed over; false at the end of input. */
bool SkipValue(CStatementReader& reader) { return !ValueIsBlock(reader) || SkipScriptBlock(reader); }

}  // namespace

int32_t ReadScenarioStatement(CStatementReader& reader)
{
    const int32_t r = reader.ReadStatement();
    if (r == -1 || r == -2)
        return r;
    if (r == 0) {
        reader.Next();  // a stray closing brace at the top level is dropped
        return 0;
    }
    const int32_t key = reader.lhs.kind;
    if (key == QV_KW("country")) {
        if (ValueIsBlock(reader))
            ReadCountryBlock(reader);
        return 0;
    }
    if (key == QV_KW("province")) {
        if (ValueIsBlock(reader))
            ReadProvinceBlock(reader);
        return 0;
    }
    if (key == QV_KW("globaldata") || key == QV_KW("eyr") || key == QV_KW("map") || key == QV_KW("interface") ||
        key == QV_KW("header")) {
        if (!ValueIsBlock(reader)) {
            reader.ReportError("No left curly");
            return 0;
        }
        if (key == QV_KW("globaldata"))
            return GlobalData.Read(reader);
        if (key == QV_KW("header")) {
            delete GlobalData.scenario;
            GlobalData.scenario = new ScenarioInfo();
            return GlobalData.scenario->Read(reader);
        }
        // Blocks whose readers come with their own subsystems.
        return SkipScriptBlock(reader) ? 0 : -1;
    }
    if (key == QV_KW("name")) {
        const char* text = TextDB.GetText(reader.rhs.text);
        if (!text || std::strcmp(text, "UNKNOWN STRING WANTED\n") == 0)
            text = reader.rhs.text;
        CopyText(GlobalData.scenarioName, sizeof GlobalData.scenarioName, text);
        GlobalData.panelName[0] = '\0';
        GlobalData.savedCountry = 0;
        return 0;
    }
    if (key == QV_KW("panel")) {
        CopyText(GlobalData.panelName, sizeof GlobalData.panelName, reader.rhs.text);
        return 0;
    }
    if (key == QV_KW("saved")) {
        GlobalData.savedCountry = GetCountryIdByTag(reader.rhs.text);
        return 0;
    }
    if (key == QV_KW("include")) {
        if (includeDepth >= kMaxIncludeDepth) {
            reader.ReportError("Include nested too deep");
            return 0;
        }
        if (ValidationSwitch)
            LogDebug("Parsing %s ...\n", reader.rhs.text);
        ++includeDepth;
        CStatementReader inner(reader.rhs.text, "r");
        for (;;) {
            const int32_t ir = ReadScenarioStatement(inner);
            if (ir == -1 || ir == -2)
                break;
        }
        --includeDepth;
        return 0;
    }
    if (key == QV_KW("combat") || key == QV_KW("battlehistory") || key == QV_KW("event") ||
        key == QV_KW("history") || key == QV_KW("sleepevent") || key == QV_KW("save_date")) {
        // Read by the combat and event subsystems once they exist.
        return SkipValue(reader) ? 0 : -1;
    }
    reader.ReportError("Illegal top level object");
    return -2;
}

int32_t ReadCountryBlock(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            return 0;
        }
        if (r == -1)
            return -2;
        if (r != 1)
            continue;
        if (reader.lhs.kind != QV_KW("tag")) {
            reader.ReportError("tag HAS to be first in country");
            return -2;
        }
        if (ValueIsText(reader))
            break;
    }
    const uint32_t id = GetCountryIdByTag(reader.rhs.text);
    if (id == 0)
        reader.ReportError("unknown tag");
    if (!GetCountry(id))
        CreateCountryObject(id);
    CCountry* country = GetCountry(id);
    if (!country)
        return SkipScriptBlock(reader) ? 0 : -2;
    return country->LoadFromScript(reader);
}

int32_t ReadProvinceBlock(CStatementReader& reader)
{
    int32_t r;
    do {
        r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            return 0;
        }
        if (r == -1)
            return -2;
    } while (r != 1);
    if (reader.lhs.kind != QV_KW("id")) {
        reader.ReportError("id HAS to be first in province");
        return -2;
    }
    if (!ValueIsNumber(reader))
        return 0;
    const int32_t n = TextToInt(reader.rhs.text);
    if (n < 0 || n >= ProvinceCount || !ProvinceArray) {
        reader.ReportError("illegal province id");
        return 0;
    }
    // The province's own keys are read by the province block reader once it exists.
    return SkipScriptBlock(reader) ? 0 : -2;
}

namespace {
int32_t BlankLine(CStatementReader& writer)
{
    const ScriptToken nl = ScriptToken::FromTokenId(kTokenNewline);
    return WriteTokenRepeated(writer, nl, 2);
}

int32_t PrintPair(CStatementReader& writer, int32_t key, CScriptNode* value)
{
    auto* pair = new CPairNode(key, value);
    CScriptNode::Hold(pair);
    const int32_t r = pair->Print(writer, 0);
    CScriptNode::Release(pair);
    return r;
}
}  // namespace

int32_t WriteSavedGame(CStatementReader& writer)
{
    PrintPair(writer, QV_KW("name"), new CStringNode(GlobalData.scenarioName));
    uint32_t saver = 0;
    if (!IsMultiplayerGame() && HumanCountry)
        saver = HumanCountry->GetIndex();
    PrintPair(writer, QV_KW("saved"), new CIdNode(CObjectId(kKindCountry, saver)));
    ScenarioInfo* header = GlobalData.scenario;
    int32_t r = PrintPair(writer, QV_KW("header"), header ? header->Write() : new CBlockNode());
    if (r != 0)
        return r;
    if ((r = BlankLine(writer)) != 0 || (r = PrintPair(writer, QV_KW("globaldata"), GlobalData.Write())) != 0)
        return r;
    if ((r = WriteToken(writer, ScriptToken::FromTokenId(kTokenNewline))) != 0)
        return r;
    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c) {
        CCountry* country = GetCountry(c);
        if (!country)
            continue;
        if ((r = BlankLine(writer)) != 0 || (r = PrintPair(writer, QV_KW("country"), country->Write())) != 0)
            return r;
    }
    // The ledger's eyr block and the map definition come with their own subsystems; the event
    // database keeps no history or slept events yet, so both lists are empty.
    if ((r = BlankLine(writer)) != 0 || (r = PrintPair(writer, QV_KW("history"), new CBlockNode())) != 0)
        return r;
    if ((r = BlankLine(writer)) != 0)
        return r;
    return PrintPair(writer, QV_KW("sleepevent"), new CBlockNode());
}

void ValidateScenarioProvinces()
{
    if (GlobalData.scenario && GlobalData.scenario->tutorial)
        return;
    LogDebug("\n\nScenario Validation (provinces)... ");
    int32_t errors = 0;
    auto log = [&](const char* format, int32_t id, const char* province, const CCountry* country) {
        LogDebug(format, id, province, country ? GetCountryName(int32_t(country->GetIndex())) : "");
        ++ExternalErrorCount;
        ++errors;
    };
    for (int32_t i = 0; i < ProvinceCount && ProvinceArray; ++i) {
        CProvince* p = &ProvinceArray[i];
        const char* name = p->GetName();
        const char* group = p->ignored ? "ignored for scenario" : !p->IsLand() ? "not land" : i == 0 ? "reserved" : nullptr;
        if (group) {
            char line[160];
            if (p->controller) {
                std::snprintf(line, sizeof line, "\n\tERROR : Invalid (%s) province %%d (%%s) is specified as controlled by %%s.", group);
                log(line, i, name, p->controller);
            }
            if (p->owner) {
                std::snprintf(line, sizeof line, "\n\tERROR : Invalid (%s) province %%d (%%s) is specified as owned by %%s.", group);
                log(line, i, name, p->owner);
            }
        } else if (p->owner && !p->controller) {
            log("\n\tERROR : Province %d (%s) is specified as owned by %s but nobody is specified as controller.", i, name, p->owner);
        } else if (p->controller && !p->owner) {
            log("\n\tERROR : Province %d (%s) is specified as controlled by %s but nobody is specified as owner.", i, name, p->controller);
        } else if (!p->owner && !p->controller) {
            log("\n\tERROR : Province %d (%s) is a land province without owner and controller.", i, name, nullptr);
        }
    }
    if (errors) {
        CriticalError("Scenario files had errors! Check savedebug.txt (search for 'Scenario Validation') for details.");
        LogDebug("\nScenario Validation End\n\n");
    } else {
        LogDebug("Done. No errors found.\n\n");
    }
}
