/*
 * Holds what a scenario header says about one nation, and fills the gaps with defaults derived
 * from the country's tag and the scenario's year. LoadFromScript sets the defaults first and lets
 * the block's statements override them. ScenarioInfo uses the same default routine, with a full
 * reset, when it moves a nation to another country. Write prefers the live country's flag and name
 * over the stored ones. The picture path getters share one static buffer.
 */
#include "scenario/ScenarioInfoCountry.h"

#include <cstdio>
#include <cstring>

#include "core/BinaryFile.h"
#include "core/Log.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScriptHelpers.h"

namespace {
// Overwritten by each call of either path getter, for any nation: copy the text before asking for
// the next path.
char PicturePathBuffer[1024];

bool TextKnown(const char* key)
{
    // The null fallback tells a missing key from one whose text is merely odd or empty.
    return TextDB.TextOr(key, nullptr) != nullptr;
}

/** The key for the year of the start date; null for 1937, 1938 and years before 1936. */
const char* YearKeyFormat(int32_t year)
{
    // Tested from the latest year down, so each limit covers the years up to the next: 1942 and
    // 1943 use the 41 key, 1940 the 39 key. 1936 must match exactly.
    if (year >= 1945)
        return "%s_45_DESC";
    if (year == 1944)
        return "%s_44_DESC";
    if (year >= 1941)
        return "%s_41_DESC";
    if (year >= 1939)
        return "%s_39_DESC";
    if (year == 1936)
        return "%s_36_DESC";
    return nullptr;
}
}  // namespace

CScenarioInfoCountry::CScenarioInfoCountry(uint32_t countryId, ScenarioInfo* owner)
    : CCountry(countryId), header(owner), readId(countryId)
{
}

// A nation made without an owner takes its year from the running scenario.
const ScenarioInfo* CScenarioInfoCountry::Header() const { return header ? header : GlobalData.scenario; }

// Gives the nation the id and fills in what is still empty. With `reset` it clears the texts
// first, so nothing of a former country remains.
void CScenarioInfoCountry::SetDescriptionDefaults(uint32_t countryId, bool reset)
{
    SetId(CObjectId(kKindCountry, countryId));
    const char* tag = GetCountryTag(countryId);
    if (!tag)
        tag = "";
    if (reset) {
        // The emptied `desc` is what makes the key search below run.
        desc[0] = countrytactics[0] = nation_flag_ext[0] = nation_name[0] = '\0';
        // Without a live country, flag and name stay empty, and GetDisplayName then falls back on
        // the country's own name.
        if (const CCountry* live = GetCountry(countryId)) {
            CopyText(nation_flag_ext, sizeof nation_flag_ext, live->flag_ext);
            CopyText(nation_name, sizeof nation_name, live->name_key);
        }
    }
    if (!desc[0]) {
        const ScenarioInfo* h = Header();
        const int32_t startYear = h ? h->startyear : -1;
        const int32_t dateYear = h ? h->startdate.year : 0;
        // For tag GER, no `startyear` and a start date in 1940, the keys tried are GER_1940_DESC,
        // GER_39_DESC and GER_DESC. A given `startyear` changes only the first; the second still
        // follows the date. The last is used even if the database has no such text.
        std::snprintf(desc, sizeof desc, "%s_%d_DESC", tag, startYear != -1 ? startYear : dateYear);
        if (!TextKnown(desc)) {
            const char* format = YearKeyFormat(dateYear);
            bool found = false;
            if (format) {
                std::snprintf(desc, sizeof desc, format, tag);
                found = TextKnown(desc);
            }
            if (!found)
                std::snprintf(desc, sizeof desc, "%s_DESC", tag);
        }
        // Both texts start from the same key; a `countrytactics` statement read later can set them
        // apart.
        CopyText(countrytactics, sizeof countrytactics, desc);
    }
    // Done on each call, so a picture must be assigned after the defaults, as LoadFromScript does.
    SetDefaultPicture();
}

void CScenarioInfoCountry::SetDefaultPicture()
{
    const char* tag = GetCountryTag(GetIndex());
    std::snprintf(picture, sizeof picture, "scenarios\\data\\propaganda_%s.bmp", tag ? tag : "");
    // The general picture stands in when the country has none of its own.
    if (!FileExists(picture))
        CopyText(picture, sizeof picture, "scenarios\\data\\propaganda_min.bmp");
}

int32_t CScenarioInfoCountry::LoadFromScript(CStatementReader& reader)
{
    desc[0] = countrytactics[0] = nation_flag_ext[0] = nation_name[0] = '\0';
    for (int32_t& v : vpcondition)
        v = 0;
    vpconditionCount = 0;
    // Must come before the statements, or it would overwrite the picture just read. Without
    // `reset`, the live country's flag and name are not copied in: they stay empty unless the
    // block gives them.
    SetDescriptionDefaults(GetIndex(), false);
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            return 0;
        if (r == -1)
            return -2;  // the file ended inside the block
        const int32_t key = reader.lhs.kind;
        const char* value = reader.rhs.text;
        if (key == QV_KW("avi")) {
            CopyText(avi, sizeof avi, value);
        } else if (key == QV_KW("songs")) {
            CopyText(songs, sizeof songs, value);
        } else if (key == QV_KW("name")) {
            CopyText(nation_name, sizeof nation_name, value);
        } else if (key == QV_KW("flag_ext")) {
            CopyText(nation_flag_ext, sizeof nation_flag_ext, value);
        } else if (key == QV_KW("desc") || key == QV_KW("scenariotactics")) {
            // `scenariotactics` is another name for `desc`; the later of the two wins.
            if (ValueIsText(reader))
                CopyText(desc, sizeof desc, value);
        } else if (key == QV_KW("countrytactics")) {
            if (ValueIsText(reader))
                CopyText(countrytactics, sizeof countrytactics, value);
        } else if (key == QV_KW("picture")) {
            if (ValueIsText(reader))
                CopyText(picture, sizeof picture, value);
        } else if (key == QV_KW("playername")) {
            if (ValueIsText(reader))
                CopyText(playername, sizeof playername, value);
        } else if (key == QV_KW("vpcondition")) {
            if (!ValueIsNumber(reader))
                continue;
            // The count is both the next free index and the number stored, so it stops at
            // kNationVpConditions.
            if (vpconditionCount < kNationVpConditions) {
                vpcondition[vpconditionCount++] = TextToInt(value);
            } else if (ValidationSwitch) {
                // Room for seven; the rest are dropped.
                LogDebug("\tWARNING : More than %d vpcondition values for %s in %s, line %d.\n",
                         kNationVpConditions, GetCountryTag(GetIndex()), reader.FileName(), reader.MessageLine());
            }
        } else if (key == QV_KW("countrydifficulty")) {
            countrydifficulty = TextToInt(value);
        } else if (key == QV_KW("countryeconomy")) {
            countryeconomy = TextToInt(value);
        } else if (key == QV_KW("countrymilitary")) {
            countrymilitary = TextToInt(value);
        } else if (key == QV_KW("countrydiplomacy")) {
            countrydiplomacy = TextToInt(value);
        } else if (key == QV_KW("bottom")) {
            bottom = ValueIsYes(reader);
        } else {
            // Ends the reading at the first unknown field. What was stored before it stays, and
            // ReadNation keeps the nation regardless.
            reader.ReportError("Selectable Nation : Unexpected field");
            return -2;
        }
    }
}

CScriptNode* CScenarioInfoCountry::Write()
{
    // Only part of what LoadFromScript understands is written: `avi`, `playername`, `vpcondition`
    // and the four country ratings are not.
    auto* block = new CBlockNode();
    AddStringPair(block, QV_KW("songs"), songs);
    AddStringPair(block, QV_KW("desc"), desc);
    AddStringPair(block, QV_KW("picture"), picture);
    AddStringPair(block, QV_KW("countrytactics"), countrytactics);
    if (bottom)
        AddBoolPair(block, QV_KW("bottom"), true);
    // A flag or name changed during the game is saved in its current state. The stored texts serve
    // only when the country does not exist.
    const CCountry* live = GetCountry(GetIndex());
    const char* flagExt = live ? live->flag_ext : nation_flag_ext;
    const char* nameKey = live ? live->name_key : nation_name;
    // Empty texts are left out; LoadFromScript clears both fields first, so a missing entry reads
    // back as empty.
    if (flagExt[0])
        AddStringPair(block, QV_KW("flag_ext"), flagExt);
    if (nameKey[0])
        AddStringPair(block, QV_KW("name"), nameKey);
    return block;
}

const char* CScenarioInfoCountry::GetShieldPicturePath() const
{
    const char* tag = GetCountryTag(GetIndex());
    // Tag GER with the extension "_alt" gives shield_GER_alt.bmp; with an empty extension it is
    // shield_GER.bmp.
    std::snprintf(PicturePathBuffer, sizeof PicturePathBuffer, "gfx\\map\\shields\\shield_%s%s.bmp", tag ? tag : "",
                  nation_flag_ext);
    return PicturePathBuffer;
}

const char* CScenarioInfoCountry::GetFlagPicturePath() const
{
    // Uses the same buffer as GetShieldPicturePath, so the two results cannot be held side by
    // side.
    const char* tag = GetCountryTag(GetIndex());
    std::snprintf(PicturePathBuffer, sizeof PicturePathBuffer, "gfx\\map\\flags\\flag_%s%s.bmp", tag ? tag : "",
                  nation_flag_ext);
    return PicturePathBuffer;
}

const char* CScenarioInfoCountry::GetDisplayName() const
{
    // Three cases: no name gives the country's ordinary name, a known key gives its text, and
    // anything else is shown literally. A header may thus hold either a text key or a finished
    // name.
    if (!nation_name[0])
        return GetCountryName(int32_t(GetIndex()));
    return TextKnown(nation_name) ? TextDB.GetText(nation_name) : nation_name;
}
