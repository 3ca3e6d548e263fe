// A plan's open request to its King: one per plan and kind, for a pool amount (kinds 0 to 4),
// armies (5), fleets (6), air units (7), a province (8) or a naval base (9).
#pragma once
#include <cstdint>

class CAIAgent;
class CAIPlan;
class CProvince;

inline constexpr int32_t kAIUnitTaskKinds = 10;

class CAIUnitTask {
public:
    CAIUnitTask(CAIPlan* taskRequester, int32_t taskKind) : kind(taskKind), requester(taskRequester) {}
    virtual ~CAIUnitTask() = default;

    /** Nothing left to give (kind 6: no transport wanted either). */
    virtual bool IsSatisfied() const { return amount <= 0.000001f; }
    virtual bool UsesUnits() const { return false; }
    virtual void Reset() { amount = 0.0f; }
    virtual float GetAmount() const { return amount; }
    /** The kind's transfer from one giving agent: a pool amount, a province or a naval base. */
    virtual void TakeFrom(CAIAgent* giver) { (void)giver; }
    /** The unit transfer of kinds 5 and 6. */
    virtual void TakeUnitsFrom(CAIAgent* giver) { (void)giver; }
    virtual void Reserved7(CAIAgent*) {}
    /** A negative value is stored as 0. */
    virtual void SetAmount(float value) { amount = value < 0.0f ? 0.0f : value; }

    /** The requester lets go of it: its slot is cleared and the task waits for its deletion. */
    void Detach();
    /** The requester's priority (its priority holder's); 0 without requester. */
    float GetRequesterPriority() const;

    int32_t kind;
    /** Null once detached. */
    CAIPlan* requester;
    float amount = 0.0f;
    /** Kinds 5 to 7: stored from the request. */
    uint32_t extra = 0;
    /** Kinds 5 to 9; null for the pool kinds. */
    CProvince* target = nullptr;
    /** Kind 6: transport divisions still wanted. */
    int32_t transports = 0;
};

/** The record of the kind with the requester; null for a kind outside 0 to 9. */
CAIUnitTask* CreateUnitTask(CAIPlan* requester, int32_t kind);
