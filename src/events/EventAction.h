// An event action: the commands an event choice or a completed technology carries out, with the
// name and the computer opponent's chance of the choice.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"

class CStatementReader;

inline constexpr int kEventCommandTextSize = 64;

/** One command of an action: `command = { type which value when where }`. */
struct CEventCommand {
    /** The keyword id of `type`; 0 when absent, 1319 for a word that is no keyword. */
    int32_t type = 0;
    /** `which` as a number; for `new_model` the division or brigade type it names. */
    int32_t which = 0;
    /** The token kind of `which` as read (a keyword id, 1316 for a number, 1319 for a text). */
    int32_t whichKind = 0;
    char whichText[kEventCommandTextSize] = {};
    /** Set when `which` names a brigade type rather than a division type. */
    uint8_t whichIsBrigade = 0;
    double value = 0.0;
    int32_t when = 0;
    int32_t where = 0;
    /** The texts of `when` and `where` as read: some commands name a keyword or a tag there. */
    char whenText[kEventCommandTextSize] = {};
    char whereText[kEventCommandTextSize] = {};

    /** `value` as the integer the file gave (its leading digits). */
    int32_t ValueInt() const { return valueInt; }
    int32_t valueInt = 0;
};

/** The keyword id of the command that gives a unit type its next model. */
inline constexpr int32_t kCommandNewModel = 866;
/** The keyword id of the command that takes a technology off the deactivated list. */
inline constexpr int32_t kCommandActivate = 1185;

class CEventAction {
public:
    CEventAction() = default;
    ~CEventAction();
    CEventAction(const CEventAction&) = delete;
    CEventAction& operator=(const CEventAction&) = delete;

    /**
     * Reads the action's block, whose opening brace is consumed, up to its closing brace: 0 read,
     * -1 end of input inside it, -2 an unknown key (reported as "unknown lhs in command").
     */
    int32_t LoadFromScript(CStatementReader& reader);
    /** Deletes the commands and forgets the name. */
    void Clear();

    /** Owned, in file order. */
    CLinkedList<CEventCommand*> commands;
    /** Text key of the action's name; empty at construction. */
    char name[kEventCommandTextSize] = {};
    int32_t aiChance = -1;
};
