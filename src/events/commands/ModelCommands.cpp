// Command rows of unit models, terrain and weather modifiers, and the country's modifiers.
#include "country/Country.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "events/EventCommand.h"
#include "events/commands/CommandRun.h"
#include "events/commands/CommandTables.h"

namespace {

/** Index 2 of the misc file's country section: a fixed ground-defence efficiency. */
constexpr uint32_t kGroundDefenceConstant = 2;

// Each event built in this file starts here, addressed to the running country. The unit attribute
// and unit modifier rows go through PostUnitValueUpdate and PostUnitModifier instead.
CKVEvent* ModelEvent(CCommandRun& run, uint16_t type) { return NewCommandEvent(type, run.CountryAddress()); }

// The word goes at 14 and the float at 18. FloatWord has the same two fields the other way round,
// so a row must use the helper that matches its event type's layout.
void WordFloat(CCommandRun& run, uint16_t type, int32_t word, float value, bool send)
{
    CKVEvent* e = ModelEvent(run, type);
    e->SetI32(14, word);
    e->SetF32(18, value);
    send ? run.Send(e) : run.Queue(e);
}

// Mirror of WordFloat: the float comes first at 14, the word at 18. With send false the event goes
// to run.Queue instead of run.Send.
void FloatWord(CCommandRun& run, uint16_t type, float value, int32_t word, bool send)
{
    CKVEvent* e = ModelEvent(run, type);
    e->SetF32(14, value);
    e->SetI32(18, word);
    send ? run.Send(e) : run.Queue(e);
}

void OneFloat(CCommandRun& run, uint16_t type, float value, bool send)
{
    CKVEvent* e = ModelEvent(run, type);
    e->SetF32(14, value);
    send ? run.Send(e) : run.Queue(e);
}

void OneWord(CCommandRun& run, uint16_t type, int32_t word, bool send)
{
    CKVEvent* e = ModelEvent(run, type);
    e->SetI32(14, word);
    send ? run.Send(e) : run.Queue(e);
}

void Bare(CCommandRun& run, uint16_t type, bool send)
{
    CKVEvent* e = ModelEvent(run, type);
    send ? run.Send(e) : run.Queue(e);
}

// Row 142 posts 1 when run and 0 when undone; row 143 does the opposite. The last byte tells a
// brigade type from a division type, because c.which alone does not say which it is.
void UnitType(CCommandRun& run, const CEventCommand& c, bool activate)
{
    // Taken back, the switch is posted in the other state.
    const bool on = activate != run.IsUndo();
    CKVEvent* e = ModelEvent(run, _CKVEVT_ACTIVATE_UNIT_TYPE_);
    e->SetI32(14, c.which);
    e->SetU8(18, on ? 1 : 0);
    e->SetU8(19, c.IsBrigade() ? 1 : 0);
    run.Send(e);
}

// kind is the row number less 161, so 0 to 3, and it travels as the event's word. Only kind 3
// looks at whenAsRead.
void Efficiency(CCommandRun& run, const CEventCommand& c, int32_t kind)
{
    float amount = c.value * run.Sign();
    // When 1 adds the country's present ground_def_eff after the sign was applied, so only the
    // row's own value is signed: value 5 with sign 1 and an efficiency of 10 posts 15. When 2
    // replaces the amount, and with it both value and sign, by the constant.
    if (kind == 3) {
        if (c.whenAsRead == 1)
            amount += run.country->ground_def_eff;
        else if (c.whenAsRead == 2)
            amount = CountryConstant(kGroundDefenceConstant);
    }
    FloatWord(run, _CKVEVT_EFFICIENCY_MODIFIER_, amount, kind, true);
}

}  // namespace

// The result tells whether the type belongs to this table, not whether an event was posted. The
// range tests come before the switch, so the switch only sees types outside those ranges.
bool RunModelCommand(CCommandRun& run, const CEventCommand& c)
{
    const int32_t t = c.type;
    const float sign = run.Sign();
    if (t >= 105 && t <= 140) {
        PostUnitValueUpdate(run, c, UnitAttributeOfCode(t));
        return true;
    }
    // 185 lies inside the 169 to 214 range below, so this test has to come first; otherwise the
    // row would reach PostUnitModifier. It is accepted and does nothing.
    if (t == 185)
        return true;
    if ((t >= 169 && t <= 214) || (t >= 298 && t <= 303)) {
        PostUnitModifier(run, c, UnitModifierOfCode(t));
        return true;
    }
    switch (t) {
    case 141: {
        CKVEvent* e = ModelEvent(run, _CKVEVT_NEW_UNIT_MODEL_);
        e->SetI32(14, CommandInt(c.value));
        e->SetI32(18, c.which);
        e->SetU8(22, c.IsBrigade() ? 1 : 0);
        run.Send(e);
        return true;
    }
    case 142: UnitType(run, c, true); return true;
    case 143: UnitType(run, c, false); return true;
    case 144: Bare(run, _CKVEVT_ALLOW_DIG_IN_, false); return true;
    case 145: OneWord(run, _CKVEVT_ALLOW_BUILDING_, c.which, true); return true;
    case 146: WordFloat(run, _CKVEVT_BUILDING_PROD_MOD_, c.which, c.value, true); return true;
    case 147: WordFloat(run, _CKVEVT_CONVOY_PROD_MOD_, c.which, c.value, true); return true;
    case 148: WordFloat(run, _CKVEVT_MANPOWER_MOD_, c.which, c.value, true); return true;
    case 149: OneWord(run, _CKVEVT_NUCLEAR_CARRIER_, c.which, false); return true;
    case 150: OneWord(run, _CKVEVT_MISSILE_CARRIER_, c.which, false); return true;
    case 151: OneWord(run, _CKVEVT_MAX_REACTOR_SIZE_, CommandNearest(c.value), false); return true;
    // The row gives a percentage and the event carries a fraction: 25 is posted as 0.25.
    case 152: OneFloat(run, _CKVEVT_NUKE_DAMAGE_, c.value * 0.01f, false); return true;
    case 153: Bare(run, _CKVEVT_ABOMB_ALLOWED_, false); return true;
    case 154: OneFloat(run, _CKVEVT_MINISUB_BONUS_, c.value, false); return true;
    case 155: FloatWord(run, _CKVEVT_SURPRISE_, c.value, c.which, true); return true;
    case 156: FloatWord(run, _CKVEVT_INTELLIGENCE_, c.value, c.which, true); return true;
    case 157: FloatWord(run, _CKVEVT_ARMY_DETECTION_, c.value, c.which, true); return true;
    case 158: OneFloat(run, _CKVEVT_AA_BATTERIES_, c.value, true); return true;
    case 159: FloatWord(run, _CKVEVT_INDUSTRIAL_MULTIPLIER_, c.value, c.which, true); return true;
    case 160: FloatWord(run, _CKVEVT_INDUSTRIAL_MODIFIER_, c.value, c.which, true); return true;
    // The subtraction turns the row type into the kind, so 164 becomes 3, the one kind with
    // special handling in Efficiency.
    case 161: case 162: case 163: case 164: Efficiency(run, c, t - 161); return true;
    // This row and the next take their word from whenAsRead and apply the sign here, since
    // WordFloat posts the value as it is given.
    case 165: WordFloat(run, _CKVEVT_HQ_SUPPLY_EFF_, c.whenAsRead, c.value * sign, false); return true;
    case 166: WordFloat(run, _CKVEVT_HQ_COMBAT_EVENT_CHANCE_, c.whenAsRead, c.value * sign, false); return true;
    case 167: OneFloat(run, _CKVEVT_CARRIER_LEVEL_, c.value, true); return true;
    case 168: Bare(run, _CKVEVT_DOUBLE_NUKE_PROD_, true); return true;
    default: return false;
    }
}
