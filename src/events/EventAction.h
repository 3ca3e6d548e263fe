// An event action: the commands an event choice or a completed technology carries out, with the
// name and the computer opponent's chance of the choice.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "events/EventCommand.h"
#include "events/Trigger.h"

class CStatementReader;

inline constexpr int kEventActionNameSize = 256;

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
    int32_t Read(CStatementReader& reader);
    int32_t LoadFromScript(CStatementReader& reader) { return Read(reader); }
    /** Deletes the commands and forgets the name. */
    void Clear();

    /** Owned, in file order. */
    CLinkedList<CEventCommand*> commands;
    int32_t aiChance = -1;
    /** Localised when a text key, else as written; empty at construction. */
    char name[kEventActionNameSize] = {};
    CTriggerAnd trigger;
    uint8_t hasTrigger = 0;
};

/** A localised text of the key into the field, with the reader's "Invalid String ID" / "Valid String ID"
 *  lines for `what`; false when the key has no text (the field then holds the key as written). */
bool ReadEventText(char* field, size_t size, const char* key, const char* what, bool warn);
