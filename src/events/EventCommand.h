// One command of an event action or of a technology's effects: `command = { type = ... }`.
#pragma once
#include <cstdint>

#include "core/ScriptToken.h"
#include "events/Trigger.h"

class CStatementReader;

inline constexpr int kEventCommandTextSize = 256;
/** Codes 0 to 317; 23 codes have no keyword. */
inline constexpr int kCommandKeywordCount = 295;
inline constexpr int kCommandCodeCount = 318;

struct CommandKeyword {
    int32_t code;
    const char* text;
};
extern const CommandKeyword CommandKeywordTable[kCommandKeywordCount];
/** The keyword of a code; null for a code without one. */
const char* CommandKeywordOfCode(int32_t code);

inline constexpr int32_t kCommandVp = 19;
inline constexpr int32_t kCommandEndgame = 44;
inline constexpr int32_t kCommandNewModel = 141;
inline constexpr int32_t kCommandDeactivate = 215;
inline constexpr int32_t kCommandActivate = 270;

class CEventCommand {
public:
    CEventCommand() = default;
    /** Current and as-read copies alike; the rest cleared. */
    CEventCommand(int32_t type, int32_t which, float value);
    virtual ~CEventCommand() = default;
    /** The block whose opening brace was read, through its closing brace and closing checks; 0, or -2
     *  after an unknown key (the rest of the block is left to the caller). */
    virtual int32_t ParseEventCommand(CStatementReader& reader);

    int32_t GetType() const { return type; }
    float GetValue() const { return value; }
    int32_t GetWhich() const { return which; }
    int32_t GetWhen() const { return when; }
    int32_t GetWhere() const { return where; }
    int32_t GetWhichAsRead() const { return whichAsRead; }
    int32_t GetWhenAsRead() const { return whenAsRead; }
    int32_t GetWhereAsRead() const { return whereAsRead; }
    float GetValueAsRead() const { return valueAsRead; }
    const char* GetText() const { return text; }
    int32_t GetWhichGivenKind() const { return whichGiven; }
    bool IsBrigade() const { return whichIsBrigade != 0; }
    bool IsUnitKind() const { return unitKind != 0; }
    float GetEnergy() const { return energy; }
    float GetMetal() const { return metal; }
    float GetRareMaterials() const { return rareMaterials; }
    float GetOil() const { return oil; }
    float GetSupplies() const { return supplies; }
    float GetMoney() const { return money; }
    float GetOrg() const { return org; }
    float GetCost() const { return cost; }
    const char* GetName() const { return name; }
    void SetWhere(int32_t w) { where = w; }
    /** Every field but the trigger. */
    void CopyParametersFrom(const CEventCommand& other);
    /** The value as a whole number (toward zero), as the model and count commands use it. */
    int32_t ValueInt() const;

    /** The numeric value of a parameter's token; may keep its text and set the flags. */
    int32_t ParseCommandParameterInt(CStatementReader& reader, const ScriptToken& token, bool isWhich);
    double ParseCommandParameter(CStatementReader& reader, const ScriptToken& token, bool isWhich);

    int32_t type = -1;
    float value = 0.0f;
    int32_t which = 0;
    int32_t when = 0;
    int32_t where = 0;
    int32_t whenAsRead = 0;
    float valueAsRead = 0.0f;
    int32_t whichAsRead = 0;
    int32_t whereAsRead = 0;
    char text[kEventCommandTextSize] = {};
    int32_t whichGiven = 0;
    /** Set when a parameter named a brigade type: the technology code passes over such a `new_model`. */
    uint8_t whichIsBrigade = 0;
    uint8_t unitKind = 0;
    CTriggerAnd trigger;
    uint8_t hasTrigger = 0;
    float energy = 0.0f;
    float metal = 0.0f;
    float rareMaterials = 0.0f;
    float oil = 0.0f;
    float supplies = 0.0f;
    float money = 0.0f;
    float org = 1.0f;
    float cost = 0.0f;
    char name[kEventCommandTextSize] = {};

private:
    void ClosingChecks(CStatementReader& reader, bool hadWhen);
};

/** The command code of the `type` token; "Illegal Command Type" through the reader and 19 when it
 *  is no command keyword. */
int32_t EventCommandCodeFromKeyword(CStatementReader& reader, const ScriptToken& token);
