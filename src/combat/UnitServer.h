// The unit server (2, 3): moves units along their paths on the host.
#pragma once
#include <cstdint>
#include <string>

#include "core/EventReceiver.h"
#include "core/GameDate.h"

class CCountry;
class CKVEvent;
class CUnit;
class CUnitList;

class UnitServer : public CEventReceiver {
public:
    UnitServer();
    int32_t HandleEvent(CKVEvent* event) override;

    // Unit and division names: the lists are global, whether a name is free is asked each time.
    /** Kind -1 land units, -2 fleets, -3 air units, 0..139 a division type. */
    static bool IsNameInUse(const CCountry* country, const std::string& name, int32_t kind);
    /** Names a new map unit: the rename event goes to its owner on this machine. */
    static void MakeUnitName(CUnit* unit);
    static std::string MakeDivisionName(const CCountry* country, int32_t divisionType);

    // Moves: destinations and paths, steps, cancels and step times. The server keeps no state of
    // its own (but an air mission's failed request, see CAirRequestScope), so the other parts
    // (missions, battle sides, the computer opponent) call these directly.
    /** 0 when done or refused; -1 when a retreating unit refuses a new destination. */
    static int32_t SetDestination(CUnit* unit, uint32_t destination, bool firstMove, CGameDate earliestStart,
                                  bool force);
    /** A retreat step that fell overdue, searched and scheduled again; whether a path was found. */
    static bool RestartOverdueMove(CUnit* unit);
    /** The scheduled step goes to the null receiver: it stays in the scheduler and reaches nobody. */
    static void CancelPendingMoveUpdate(CUnit* unit);
    static int32_t OnGotoFriendlyProvince(CKVEvent* event);
    static void OnMonth() {}
    /** One dated step of a move: wait, refuse, board, land or enter. */
    static int32_t MoveUpdate(CKVEvent* event);
    /** Stops the unit on every machine; a retreating one goes to its retreat province or dies. */
    static void CancelMove(CUnit* unit);
    /** The move-cancel event: the unit stops where it stands on every machine, retreating or not. */
    static void SendMoveCancel(CUnit* unit);
    static void BoardTransportInSeaZone(CUnitList* list, CUnit* landUnit);
    /** Starts one step: the unit's dates, the other players told, the update scheduled. */
    static void ScheduleMove(CUnit* unit, uint32_t from, uint32_t to, CGameDate earliestStart);
    /** Hours of one step; 10000000 for a unit that cannot move at all. Posts nothing. */
    static int32_t GetMoveTime(CUnit* unit, uint32_t from, uint32_t to);
    /** The move-date event (47) of the unit's step, {start at 14, arrival at 20}; the caller sends it. */
    static CKVEvent* MakeMoveDates(CUnit* unit, const CGameDate& start, const CGameDate& arrival);
    static constexpr int32_t kCannotMoveHours = 10000000;
};

/**
 * The hour of an air unit's mission (CMission::ExecuteAir) may ask the same move twice: once to the
 * province its task names, then to the one its hunt picks, often the same. While the scope is open,
 * the unit server keeps the unit's last request that found no path; the same request again (unit,
 * start, goal) is answered so without a search. Valid because between the two only the mission's
 * own reads and draws, its task event (the mission's task and location, which no search reads) and
 * failed requests run: any other request, of this unit or another, a halt, a leaving of battles or
 * a path found forgets the kept request, and so does the end of the scope.
 */
class CAirRequestScope {
public:
    explicit CAirRequestScope(const CUnit* unit);
    ~CAirRequestScope();
    CAirRequestScope(const CAirRequestScope&) = delete;
    CAirRequestScope& operator=(const CAirRequestScope&) = delete;
    /** The requests answered with a kept failure, counted from the start. */
    static uint64_t RepeatsAnswered();
};

/** Reads db\armynames.csv, navynames.csv, airnames.csv and unitnames.csv into the name lists. */
void LoadUnitNameLists();
void ClearUnitNameLists();
/** "1ST", "2ND", ..., "1TH" for 11: the ordinal suffix text of n. */
const char* OrdinalSuffix(int32_t n);

// The validation report asks whether a name stands in a country's lists.
/** Kind -1 land units, -2 fleets, -3 air units, 0..139 a division type; letter case ignored. */
bool IsNameInNameList(uint32_t countryId, int32_t kind, const char* name);
