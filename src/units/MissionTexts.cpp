/*
 * Turns a mission and its unit into text for the player, building on keys looked up in the text
 * database. The small helpers replace missing names and texts by empty strings, so the composing
 * functions can join them without null checks. The target text picks a province, area or region
 * name, and both the status line and the panel reuse it. The composing functions each keep a
 * static string of their own, which lets one use another's result while it builds its text. A
 * returned pointer should be copied if it must outlast the next call to the same function.
 */
#include "units/MissionTexts.h"

#include <cstring>
#include <string>

#include "core/Format.h"
#include "core/GameDate.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "country/LocalPlayer.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

// A key without a text gives an empty string, so callers can pass the result straight to the
// formatter or to a std::string.
const char* Text(const char* key)
{
    const char* t = TextDB.GetText(key);
    return t ? t : "";
}

const char* OrEmpty(const char* text) { return text ? text : ""; }

// Id 0 means no province here and gives null, as does an id past the end or a province array that
// does not exist yet.
const CProvince* ProvinceOf(int32_t id)
{
    return ProvinceArray && id > 0 && id < ProvinceCount ? &ProvinceArray[id] : nullptr;
}

const char* ProvinceName(int32_t id)
{
    const CProvince* p = ProvinceOf(id);
    return p ? OrEmpty(p->GetName()) : "";
}

// Formats one line and appends it with its line break. Fixed texts go through "%s", so that a
// percent sign inside them is not read as a format.
template <class... Args>
void Line(std::string& out, const char* format, const Args&... args)
{
    char buffer[1024];
    FormatText(buffer, sizeof buffer, format ? format : "", args...);
    out += buffer;
    out += "\n";
}

// Returns a string of its own because the buffer ends with the call. Callers use c_str() inside a
// single call expression, for which the temporary lives long enough.
std::string DateText(const CGameDate& date)
{
    char buffer[128];
    FormatGameDate(buffer, date);
    return buffer;
}

// Without a running clock a default date stands in, so the panel can still be composed.
CGameDate TodayForPanel()
{
    const CGameDate* now = GetCurrentGameDate();
    return now ? *now : CGameDate();
}

bool InList(int32_t kind, std::initializer_list<int32_t> kinds)
{
    for (int32_t k : kinds)
        if (k == kind)
            return true;
    return false;
}

}  // namespace

const char* GetMissionDescription(int32_t kind, bool naval)
{
    if (kind < 1 || kind > 33)
        return nullptr;
    if (kind == MISSION_REBASE)
        return Text(naval ? "MISSION_DESC_REBASE_NAVAL" : "MISSION_DESC_REBASE");
    const char* name = OrEmpty(GetMissionKindKey(kind));
    // The kind's key loses its eight-character prefix before the new one is put on: MISSION_ATTACK
    // becomes MISSION_DESC_ATTACK. A key without that prefix is appended whole.
    std::string key = "MISSION_DESC_";
    key += std::strncmp(name, "MISSION_", 8) == 0 ? name + 8 : name;
    return Text(key.c_str());
}

const char* GetMissionTargetText(const CMission& mission)
{
    static std::string text;
    text.clear();
    const CProvince* p = ProvinceOf(mission.target);
    if (!p)
        return text.c_str();
    // Zone 1 names the province, 2 its area and 3 its region. With the constant at 197 set to 1, a
    // tz of 1 to 3 decides; otherwise the mission type does. Type 9 then names the area, while a
    // type in none of the lists, such as 6, leaves the text empty.
    int32_t zone = 0;
    if (GameConstants.combat.integer[197] == 1 && mission.tz >= 1 && mission.tz <= 3)
        zone = mission.tz;
    else if (InList(mission.type, {1, 2, 3, 4, 5, 7, 8, 17, 20, 21, 22, 26, 27, 28, 30, 31, 32, 33}))
        zone = 1;
    else if (InList(mission.type, {9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 23, 24, 25}))
        zone = 2;
    else if (mission.type == 29)
        zone = 3;
    if (zone == 1)
        text = OrEmpty(p->GetName());
    else if (zone == 2)
        text = OrEmpty(GetAreaName(p->area));
    else if (zone == 3)
        text = OrEmpty(GetRegionName(p->region));
    return text.c_str();
}

const char* GetMissionStatusText(const CMission& mission, const CUnit& unit)
{
    static std::string text;
    auto compose = [](const char* state, const char* place) {
        text = OrEmpty(state);
        text += ":";
        text += OrEmpty(place);
        return text.c_str();
    };
    // Retreat comes before everything else, so a retreating unit shows it whatever its mission is.
    if (unit.retreating)
        return compose(Text("MISSION_RETREAT"), ProvinceName(static_cast<int32_t>(unit.GetNextProvince())));
    const bool fighting = !unit.combats.IsEmpty();
    if (mission.type == MISSION_NONE) {
        // A fight without a mission reads as an attack if the unit is moving and as a defence if
        // it stands.
        if (fighting)
            return compose(unit.IsMoving() ? GetMissionKindName(MISSION_ATTACK) : Text("MISSION_DEFEND"),
                           GetMissionTargetText(mission));
        if (unit.IsMoving())
            return compose(Text("MISSION_MOVE"), ProvinceName(static_cast<int32_t>(unit.GetDestination())));
        text = Text("HAVE_NO_MISSION");
        return text.c_str();
    }
    if (mission.type == MISSION_ATTACK) {
        const CProvince* p = ProvinceOf(mission.target);
        // An attack order into a province not held by a wartime enemy is shown as a plain move.
        const bool war = p && p->controller && unit.GetOwner() &&
                         p->controller->IsAtWarWith(unit.GetOwner()->GetIndex());
        return compose(war ? GetMissionKindName(MISSION_ATTACK) : Text("MISSION_MOVE"), GetMissionTargetText(mission));
    }
    return compose(GetMissionKindName(mission.type), GetMissionTargetText(mission));
}

const char* GetMissionPanelText(const CMission& mission, const CUnit& unit)
{
    static std::string text;
    // A unit that moves without a mission still gets the full panel; one that stands gets this
    // single text.
    if (mission.type == MISSION_NONE && !unit.IsMoving())
        return Text("HAVE_NO_MISSION");
    text.clear();
    const CProvince* target = ProvinceOf(mission.target);
    const bool ownTarget = target && LocalPlayerCountry() && target->controller == LocalPlayerCountry();
    Line(text, "%s", mission.type == MISSION_ATTACK && ownTarget ? Text("MISSION_MOVE")
                                                                 : OrEmpty(GetMissionKindName(mission.type)));
    Line(text, Text("MISSION_TARGET"), GetMissionTargetText(mission));
    if (mission.day && mission.night)
        Line(text, "%s", Text("MISSION_ALL"));
    else if (mission.night)
        Line(text, "%s", Text("MISSION_NIGHTS"));
    else if (mission.day)
        Line(text, "%s", Text("MISSION_DAYS"));
    // A negative org means none was set, and percentage serves for both. With percentage 0.5 and
    // org -1 the panel shows one figure, 50; with org 0.3 it shows 50 and 30.
    const float org = mission.org < 0.0f ? mission.percentage : mission.org;
    if (!unit.IsLandUnit()) {
        if (mission.percentage == 0.0f)
            Line(text, "%s", Text("MISSION_UNTIL_DEATH"));
        else if (mission.percentage == org)
            Line(text, Text("MISSION_PERC"), static_cast<double>(mission.percentage * 100.0f));
        else
            Line(text, Text("MISSION_PERC_2"), static_cast<double>(mission.percentage * 100.0f),
                 static_cast<double>(org * 100.0f));
        if (mission.type == 27 || mission.type == 28) {
            if (!mission.rb)
                Line(text, "%s", Text("MISSION_NO_RETURN"));
            else
                Line(text, Text("MISSION_RETURN"), unit.base ? ProvinceName(static_cast<int32_t>(unit.base)) : "");
        }
        if (mission.ac)
            Line(text, "%s", Text("MISSION_ATT_CONVOYS"));
        if (mission.dc)
            Line(text, "%s", Text("MISSION_DISENGAGE_FROM_COMBAT"));
    } else if (mission.type == 8) {
        Line(text, Text("MISSION_PERC_PD"), GetMissionTargetText(mission),
             static_cast<double>(mission.percentage * 100.0f));
    }
    const CGameDate today = TodayForPanel();
    if (today.IsAfter(mission.startdate))
        Line(text, "%s", Text("MISSION_STARTED"));
    else
        Line(text, Text("MISSION_STARTAT"), DateText(mission.startdate).c_str());
    if (mission.enddate.IsAfter(today))
        Line(text, Text("MISSION_ENDAT"), DateText(mission.enddate).c_str());
    if (mission.task == 1) {
        Line(text, Text("MISSION_SUBTASK"), ProvinceName(mission.location));
        // The path's end is not estimated yet: the next step's date stands for it.
        Line(text, Text("UIW_ETA"), DateText(unit.nextStepDate).c_str());
        const uint32_t next = unit.GetNextProvince();
        if (next != 0 && next != static_cast<uint32_t>(mission.location)) {
            // The head has no line break, so the date that follows ends up on the same line.
            char head[256];
            FormatText(head, sizeof head, "--> %s : ", ProvinceName(static_cast<int32_t>(next)));
            text += head;
            Line(text, Text("UIW_ETA"), DateText(unit.nextStepDate).c_str());
        }
    } else if (unit.IsAirUnit() && !unit.IsMoving()) {
        // Weather is reported for an air group that is standing still, and not while the subtask
        // above is shown.
        const CProvince* here = ProvinceOf(static_cast<int32_t>(unit.province));
        if (here && (here->weather == 4 || here->weather == 5))
            Line(text, "%s", Text("MISSION_BADWEATHER"));
    }
    return text.c_str();
}
