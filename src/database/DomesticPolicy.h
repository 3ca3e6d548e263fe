// A country's domestic policy: seven sliders, the ideology its first two give, and the 36 effect
// values the sliders push through the shared policy effects table.
#pragma once
#include <cstdint>

#include "core/CheatSwitches.h"
#include "core/GameDate.h"
#include "core/NamedObject.h"
#include "country/trade/TradeOffer.h"

class CCountry;
class CStatementReader;

inline constexpr int kPolicySliderCount = 7;
/** The rows of db\policy_effects.csv. */
inline constexpr int kPolicyEffectCount = 36;
inline constexpr int kPolicyPositions = 10;

/** db\ideology_matrix.csv: the ideology category at [democratic * 10 + political_left]. */
extern int32_t IdeologyMatrix[100];
/** [slider][effect][stored position]: what the slider at that position adds to the effect. */
extern float PolicyEffectTable[kPolicySliderCount][kPolicyEffectCount][kPolicyPositions];
/** Effect 32 starts its sum here. */
extern float PolicyEffectBase32;

/** What the effects file's rule code allows for one slider. */
struct PolicySliderRuleFlags {
    uint8_t open = 1;       // the country may move it
    uint8_t influence = 1;  // the influence action may move it
    uint8_t window = 1;     // the politics window shows its controls enabled
};
extern PolicySliderRuleFlags PolicySliderRule[kPolicySliderCount];
/** The rule code of the effects file: -1, 0, 1 or anything else. */
PolicySliderRuleFlags PolicyRuleFromCode(double code);

/** The console's "freedom": slider changes are allowed at any date. */
inline uint8_t& PolicyFreedomSwitch = cheatFreedom;

class CDomesticPolicy : public CScriptWritable {
public:
    explicit CDomesticPolicy(CCountry* policyOwner);

    /** date, then the seven sliders shown 1..10. */
    CScriptNode* Write() override;
    virtual bool IsChangeAllowed() const;
    /** The block's contents after its opening brace: 0 at its closing brace (sliders set), 0 at
     *  the end of input (sliders untouched), -2 after an unknown key. */
    virtual int32_t Read(CStatementReader& reader);

    /** Stores the value clamped to 0..9 and recomputes the effects. */
    void SetSlider(int32_t index, int32_t value);
    void SetAllSliders(int32_t dem, int32_t pol, int32_t fre, int32_t frm, int32_t pro, int32_t def, int32_t inter);
    void UpdateEffects();
    /** The ideology category 0..9. */
    int32_t GetIdeology() const;
    /** The politics window's preview of moving slider s by d steps (a shared buffer). */
    const char* DescribeSliderMove(int32_t slider, int32_t step) const;

    CPolicyChangeDate nextChange;
    CCountry* owner;
    uint32_t sliders[kPolicySliderCount] = {4, 4, 4, 4, 4, 4, 4};
    float effects[kPolicyEffectCount] = {};

    /** 0 for a row outside the table. */
    float GetEffect(int32_t row) const { return row >= 0 && row < kPolicyEffectCount ? effects[row] : 0.0f; }
};

/** Plain sums: the permissions, 14, 28 and 30..35. */
bool IsAdditivePolicyEffect(int32_t effect);
int32_t GetIdeologyAt(uint32_t dem, uint32_t pol);
/** The codes NS .. ST (letter case ignored); any other code is reported and counts as ML (4). */
int32_t ParseIdeologyCode(const char* code);
void LoadIdeologyMatrix();
void LoadPolicyEffects();
/** The slider of a script keyword; 7 for any other token. */
uint32_t GetPolicySliderIndex(int32_t token);
const char* GetPolicySliderKeyword(int32_t slider);
const char* GetPolicySliderLeftName(int32_t slider);
const char* GetPolicySliderRightName(int32_t slider);
const char* GetPolicyDescription(int32_t slider);
/** Null for 0..4, 30 and outside the table. */
const char* GetPolicyEffectName(int32_t effect);
/** Null outside the permissions 0..4. */
const char* GetPolicyPermissionText(int32_t effect, bool allowed);
const char* GetPolicyEffectJudgement(int32_t effect, float change);
