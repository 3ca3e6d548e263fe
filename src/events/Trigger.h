// Conditions on the world, evaluated for one country: trees of `and`, `or` and `not` over leaf
// conditions read from trigger blocks of events files.
#pragma once
#include <cstdint>

#include <cstring>

#include "core/Format.h"
#include "core/LinkedList.h"
#include "core/ScriptToken.h"

class CCountry;
class CStatementReader;

/** The classes of the trigger keywords, in the keyword table's order. */
enum class TriggerClass : uint8_t {
    ConvoyPool, EscortPool, UnderAttack, TechActive, Attack, Dissent, VpRange, CountryIc, Puppet, IsPuppet,
    IsCountry, Core, RevoltRisk, Money, Year, Month, Day, Controlled, Major, Capital, LeaderExists, Relation,
    War, AtWar, Allied, AirSize, Trade, Embargo, NonAggression, InAlliance, Owned, Continent, CountryExists,
    Manpower, ArmyPercentage, NavalPercentage, AirPercentage, Vp, DivisionInProvince, EventOccurred, Ai, Area,
    Region, AlliesVp, AxisVp, CominternVp, RareMaterials, Energy, Metal, Oil, ArmySize, NavySize, Policy,
    MinisterExists, Guarantee, Belligerence, Access, Difficulty, TechKnown, TechTeam, Intelligence, Supplies,
    Nukes, Domestic, ProvinceBuilding, Flag, LocalFlag, And, Or, Not, CanChangePolicy, HeadOfState,
    HeadOfGovernment, InCabinet, Random, IntelDiff, Government, NuclearReactor, RocketTest, Ideology, LostVp,
    LostNational, LostIc, Garrison, ResearchMod, DivisionExists, AutoStockpile, AutoImport, AutoExport,
    ResourceShortage, MilitaryControl, Nuked, Claim, AllianceLeader, Losses,
    DivisionCount,
};
enum class TriggerForm : uint8_t { Value, Block };

struct TriggerKeyword {
    int32_t token;
    TriggerClass cls;
    TriggerForm form;
};
inline constexpr int kTriggerKeywordCount = 95;
extern const TriggerKeyword TriggerKeywordTable[kTriggerKeywordCount];
/** The table's row for a keyword id, or null. */
const TriggerKeyword* FindTriggerKeyword(int32_t token);

/**
 * While one lives, a chance condition draws from the game hour on a generator of its own and moves
 * none of the game's draws: for the checks every machine makes alike (an offer's actions, a
 * selection's commands) and for what a screen shows. Outside, the host's own check of whether an
 * event fires reseeds the game's generator from the clock, and the offer carries its outcome.
 */
class CSharedChanceDraws {
public:
    CSharedChanceDraws() { ++depth; }
    ~CSharedChanceDraws() { --depth; }
    CSharedChanceDraws(const CSharedChanceDraws&) = delete;
    CSharedChanceDraws& operator=(const CSharedChanceDraws&) = delete;
    static bool Active() { return depth > 0; }

private:
    static inline int32_t depth = 0;
};

class CTrigger : public CLinkedList<CTrigger*> {
public:
    CTrigger() = default;
    /** Destroys the children. */
    ~CTrigger() override;

    virtual bool Evaluate(CCountry* country) = 0;
    virtual void Describe(CCountry* country, char* text, bool negated, int32_t depth);
    /** "(§R-§§) " when the condition's result equals negated, else "(§G*§§) ". */
    void AppendStatusMark(CCountry* country, char* text, bool negated);
    virtual void ReadValue(ScriptToken token);
    /** The trigger parser: one child per statement of the block, through its closing brace; 0. */
    virtual int32_t Read(CStatementReader* reader);

    /** The value form reads the right-hand token; set by the parser from the keyword table. */
    TriggerForm form = TriggerForm::Block;
};

class CTriggerAnd : public CTrigger {
public:
    bool Evaluate(CCountry* country) override;
    void Describe(CCountry* country, char* text, bool negated, int32_t depth) override;
};
class CTriggerOr : public CTrigger {
public:
    bool Evaluate(CCountry* country) override;
    void Describe(CCountry* country, char* text, bool negated, int32_t depth) override;
};
class CTriggerNot : public CTrigger {
public:
    bool Evaluate(CCountry* country) override;
    void Describe(CCountry* country, char* text, bool negated, int32_t depth) override;
};

/** A new trigger of the class; the leaf catalogue makes the leaves. */
CTrigger* CreateTrigger(TriggerClass cls);

// Shared by the catalogue.
inline constexpr int kTriggerLineSize = 256;
/** Appends the indentation, the status mark and the line formatted from "TC_"/"TCNOT_" + key. */
template <class... Args>
void DescribeLeaf(CTrigger& trigger, CCountry* country, char* text, bool negated, int32_t depth, const char* key,
                  const Args&... args);
/** Appends "-" per depth; nothing for 0 or less. */
void AppendIndent(char* text, int32_t depth);
/** The text of "TC_" + key, or of "TCNOT_" + key when negated. */
const char* TriggerText(const char* key, bool negated);
/** Shared line buffer of descriptions. */
extern char TriggerLine[kTriggerLineSize];

/** The country of a trigger's country parameter: the evaluated one for 0, else the table's (or null). */
CCountry* TriggerSubject(CCountry* evaluated, int32_t countryId);
int32_t TriggerCountryId(const CCountry* country);

/** "Invalid country TAG" under the tag rule (validation on, id 0, value no number); the id. */
int32_t ReadTriggerTag(CStatementReader& reader);
/** "Invalid trigger entry [key]", always. */
void ReportInvalidTriggerEntry(CStatementReader& reader);

/** Two countries: the first `country` sets A, later ones B; working copies follow the evaluated
 *  country when the read id is 0. */
class CTriggerCountryPair : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override;
    void Resolve(CCountry* country);
    int32_t first = 0;
    int32_t second = 0;
    int32_t firstRead = 0;
    int32_t secondRead = 0;
};
/** `province` and `data` (a tag, else a number standing for itself). */
class CTriggerProvinceHolder : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override;
    int32_t province = -1;
    int32_t data = 0;
};
/** `country` and `value`. */
class CTriggerCountryValue : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override;
    int32_t countryId = 0;
    int32_t value = 0;
};

template <class... Args>
void DescribeLeaf(CTrigger& trigger, CCountry* country, char* text, bool negated, int32_t depth, const char* key,
                  const Args&... args)
{
    FormatText(TriggerLine, sizeof TriggerLine, TriggerText(key, negated), args...);
    AppendIndent(text, depth);
    trigger.AppendStatusMark(country, text, negated);
    std::strcat(text, TriggerLine);
}
