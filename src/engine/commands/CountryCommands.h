// The command builders: a country's orders become engine events. A builder never reports an
// error; when its conditions fail, or an identifier it is given lies outside its table, it
// sends nothing. Only the two carrier searches tell the human player ("NOTENOUGHROOM").
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/LinkedList.h"
#include "core/ObjectId.h"

class CAlliance;
class CCountry;
class CDivision;
class CKVEvent;
class CLeader;
class CUnit;

/** The type of the guarantee of independence; the catalogue gives it no name. */
constexpr uint16_t kGuaranteeRequestType = 208;

/** The fields of a production item order (record CKVEvent122) that the caller chooses. */
struct CDevelopmentOrder {
    CObjectId item;
    uint8_t division_type = 0;   // +26
    uint8_t model = 0;           // +27
    uint8_t group28[4] = {};     // +28..+31, taken only by the division form
    uint16_t province = 0;       // +32
    const char* name = nullptr;  // +34, at most 63 characters
    uint8_t type98 = 0;
    uint8_t model99 = 0;
    uint8_t group100[4] = {};    // +100..+103, taken only by the division form
    uint8_t count = 0;           // +104
    uint32_t value106 = 0;
    uint32_t value110 = 0;
    uint32_t value114 = 0;
    uint32_t kind = 0;           // +118: 0 division, 1 brigade, 2 building, 3 convoy ship
};

/** The offer block of a diplomatic event and the values after it (+40 to +230). */
struct CDiplomaticOffer {
    uint32_t block[40] = {};    // +40, eight groups of five
    float amounts[6] = {};      // +200..+220
    uint8_t byte224 = 0;
    uint8_t byte225 = 0;
    uint32_t value226 = 0;
    uint8_t byte230 = 0;
};

class CKVEvent;
/** The offer part of a diplomatic event's block (137) as the reply builders take it. */
CDiplomaticOffer DiplomaticOfferOf(const CKVEvent& event);

/** A peace offer of the peace conference. */
struct CPeaceOffer {
    struct Province {
        uint32_t province;
        uint32_t receiver;  // the country that gets it
    };
    CObjectId war;
    uint32_t target = 0;
    std::vector<Province> provinces;
    uint32_t term38 = 0;
    uint32_t term42 = 0;
    uint8_t whole_own_side = 0;     // +46
    uint8_t whole_target_side = 0;  // +47
    uint8_t term48 = 0;
    uint32_t value = 0;  // +58: the points the offerer counted
    uint8_t terms62[4] = {};
};

/** The value of an add-division request (u16 at 26) by which the land unit made for a pool
 *  division's redeployment arrives where it stands. */
inline constexpr uint16_t kAddDivisionArrivesHere = 1;

/** Base of CCountry that holds its command builders; it adds no data. */
class CCountryCommands {
public:
    // Units, divisions and brigades.
    CUnit* SendLoadOnShip(CUnit* landUnit);
    CUnit* SendLoadParatrooper(CUnit* landUnit);
    void SendLoadParatrooperInto(CUnit* carrier, CUnit* landUnit);
    void SendLoadOnShipInto(CUnit* carrier, CUnit* landUnit);
    void SendUnloadParatrooper(CUnit* airUnit);
    void SendSetUnitControl(CUnit* unit);
    void SendGiveUnitControl(CUnit* unit, uint32_t otherCountry);
    void SendPrioUnit(CUnit* unit);
    void SendCanUpgradeUnit(CUnit* unit);
    void SendCanReinforceUnit(CUnit* unit);
    void SendRequestDisbandUnit(CUnit* unit);
    /** To the unit's owner for all players: the unit's id and the new name (63 characters kept). */
    void SendRenameObject(CUnit* unit, const char* name);
    /** The same for a division, to its owner. */
    void SendRenameDivision(CDivision* division, const char* name);
    void SendStartOffensive(CLinkedList<CUnit*>* units);
    void SendSwitchAllegiance();
    bool SendRedeployUnit(CUnit* unit, uint32_t targetProvince);
    /** The country a unit's divisions count as raised by (the original owner), on every machine. */
    void SendOriginalOwner(const CObjectId& unit, uint32_t countryIndex);
    /** An army's staging province, target and invasion flag, on every machine; sent by the host. The
     *  values go as given: the army checks them where the event arrives. */
    void SendTransportFields(CUnit* army, int32_t stagingProvince, int32_t target, uint8_t invasion);
    void SendRequestMerge(CLinkedList<CUnit*>* units);
    void SendLoadNuke(CDivision* division);
    void SendUnloadNuke(CDivision* division);
    void SendCreateArmy(const CObjectId& newUnit, uint32_t province, const CObjectId& second, const char* name);
    void SendCreateAir(const CObjectId& newUnit, uint32_t province, const CObjectId& second, const char* name);
    void SendCreateFleet(const CObjectId& newUnit, uint32_t province, const CObjectId& second, const char* name);
    void SendCreateDivision(const CObjectId& newDivision, uint8_t divisionType, uint8_t brigadeType, uint8_t model,
                            const char* name);
    void SendAddDivision(const CObjectId& unitId, CDivision* division);
    /** The same by the division's id: a division requested now may not be there yet to point at. */
    void SendAddDivision(const CObjectId& unitId, const CObjectId& divisionId);
    void SendAddDivisionById(CDivision* division, CUnit* unit);
    /** A pool division's redeployment into the land unit made for it: on every machine the unit
     *  takes its location as its previous province as the division joins it. */
    void SendDeployIntoNewArmy(CDivision* division, CUnit* unit);
    void SendRemoveDivision(CDivision* division, uint16_t value);
    /** The brigade is a stand-alone-brigade division of the country's pool. */
    void SendAddBrigade(const CObjectId& divisionId, CDivision* brigade);
    void SendRemoveBrigade(CDivision* brigade, uint16_t value);
    void SendKillDivision(CDivision* division, CDivision* cause, uint8_t flag, uint32_t value);
    void SendToConvoys(CDivision* division);
    /** The target type (kNoDivisionType: none), its model and the path's cost and time factors. */
    void SendDivisionUpgradePath(const CObjectId& divisionId, uint32_t divisionType, int32_t model, float costFactor,
                                 float timeFactor, uint8_t boost);

    // Production, research and economy.
    void SendStartDevelopmentGeneral(const CDevelopmentOrder& order);
    void SendStartDivisionDevelopment(const CDevelopmentOrder& order);
    void SendStartBrigadeDevelopment(const CDevelopmentOrder& order);
    void SendStartDevelopment(const CDevelopmentOrder& order, uint32_t province, uint8_t count);
    void SendStartConvoyDevelopment(const CDevelopmentOrder& order);
    void SendPrioDevelopment(const CObjectId& item, uint32_t priority);
    void SendUpdateDevelopment(const CObjectId& item, uint32_t a, uint8_t b, uint32_t c);
    void SendCancelDevelopment(const CObjectId& item);
    void SendDeployToPool(const CObjectId& item);
    void SendDeployDevelopment(const CObjectId& item, const CObjectId& unitId, CUnit* carrier, uint32_t province);
    void SendStartProject(const CObjectId& technology, const CObjectId& team);
    void SendPrioProject(const CObjectId& project);
    void SendCancelProject(const CObjectId& project);
    void SendActivateTeam(const CObjectId& team, uint32_t value);
    /** The shares of consumer goods, supplies, production, reinforcement and upgrade. */
    void SendInvestmentChange(float consumerGoods, float supplies, float productionShare, float reinforcementShare,
                              float upgrade);
    void SendCancelConstruction(const CObjectId& construction);
    void SendCreateConvoy(const CObjectId& convoy, uint32_t fromProvince, uint32_t toProvince, uint32_t a, uint32_t b,
                          uint8_t c, uint32_t countryA, uint32_t countryB);
    /** A convoy request {convoy, u32 n} to every sub-server: ships (235 to 238), a cargo switch (322 to
     *  326) or the cancel (327). The caller posts it. */
    static CKVEvent* NewConvoyRequest(uint16_t type, const CObjectId& convoy, uint32_t n);
    /** Ships added to or taken from a convoy (235 to 238), now on the host or sent to it; nothing for a
     *  count of 0 or less, at most the largest i32. */
    void SendConvoyShips(uint16_t type, const CObjectId& convoy, int64_t count);
    /** A cargo kind on (1) or off (0): 322 oil, 323 metal, 324 rare materials, 325 energy, 326 supplies. */
    void SendConvoyCargo(uint16_t type, const CObjectId& convoy, uint32_t on);
    /** The convoy's end (327), queued for the host. */
    void SendConvoyCancel(const CObjectId& convoy);

    // Diplomacy, alliances, war and peace.
    void SendDiplomaticAction(uint32_t code, uint32_t answer, uint32_t target, uint32_t a, uint32_t b,
                              const CObjectId& id);
    void SendAcceptMilitaryControl(uint32_t proposer);
    void SendDeclineMilitaryControl(uint32_t proposer);
    void SendAcceptTerritoryDemand(CCountry* proposer);
    void SendDeclineTerritoryDemand(CCountry* proposer);
    void SendDiplomaticEvent(uint32_t target, uint32_t code, const CDiplomaticOffer& offer);
    void SendAcceptTrade(uint32_t proposer, const CDiplomaticOffer& offer);
    void SendDeclineTrade(uint32_t proposer, const CDiplomaticOffer& offer);
    void SendAcceptNonAggression(uint32_t proposer);
    void SendDeclineNonAggression(uint32_t proposer);
    void SendMilitaryAccessOffer(uint32_t other);
    void SendMilitaryAccessAccept(uint32_t other);
    void SendMilitaryAccessDecline(uint32_t other);
    void SendMilitaryAccessCancel(uint32_t other);
    void SendMilitaryAccessRequest(uint32_t other);
    void SendGuaranteeRequest(uint32_t other);
    void SendLiberateVassal(uint32_t other, uint8_t a, uint8_t b, uint8_t c);
    void SendAnnexationAccept(uint32_t offering);
    void SendAnnexationDecline(uint32_t offering);
    void SendDestroyAlliance(const CObjectId& alliance, uint8_t flag);
    void SendAllianceRequest(const CObjectId& alliance, uint32_t inviting);
    void SendAcceptJoinAlliance(const CObjectId& alliance, uint32_t joining);
    void SendLeaveAlliance(const CObjectId& alliance, uint8_t flag);
    void SendInviteToAlliance(const CObjectId& alliance, uint32_t invited);
    void SendAskJoinAlliance(const CObjectId& alliance);
    void SendBanFromAlliance(const CObjectId& alliance, uint32_t banned);
    void SendDeclineAllianceOffer(const CObjectId& alliance, uint32_t inviting);
    void SendDeclineAllianceJoin(const CObjectId& alliance, uint32_t asking);
    void SendCreateAlliance(uint32_t country, uint32_t a, uint32_t b);
    /** The flag rides along to the war set-up (1: the endless war's pressing). */
    void SendSetupWar(uint32_t target, uint8_t flag = 0);
    void SendPeaceOffer(const CPeaceOffer& offer);
    void SendAcceptPeace(uint32_t offering, const CObjectId& offer);
    void SendDeclinePeace(uint32_t offering, const CObjectId& offer);
    /** Today becomes the date of peace; one peace treaty per pair; the at-war mark goes. */
    void SignPeaceTreaty(uint32_t other);
    /** Access withdrawn, treaties other than a non-aggression pact torn up, the at-war mark set. */
    void EnterWarWith(uint32_t other);

    // Government, leaders and the rest.
    void SendChangePolicyRequest(uint32_t policy, uint32_t value);
    void SendChangeMinister(uint32_t position, const CObjectId& minister, uint8_t flag);
    void SendAddMinister(uint32_t position, const CObjectId& minister);
    void SendPromoteLeader(CLeader* leader, uint8_t value);
    void SendReplaceLeader(const CObjectId& first, const CObjectId& leader);
    /** Sends the dated marker, then the prepared event (taken over). */
    void SendSetSendDate(uint32_t value, CKVEvent* prepared);
    void SendGodMode(bool enable);
    void RetireMinisters();
    void RetireLeaders();
    void RefreshMapColours();

    // Country creation during play
    /** To this country at once: the new country, the source country, the four flag bytes (+22
     *  unread, +23 transfer, +24 standard government, +25 no dissent) and its provinces. Revolts
     *  send {0, 0, 0, 0}, the civil war {1, 0, 0, 0}. */
    void SendCreateCountry(uint32_t newCountry, uint32_t source, const std::array<uint8_t, 4>& flags,
                           const std::vector<uint32_t>& provinces);

private:
    CCountry* Self();
    const CCountry* Self() const;
    void SendUnitRequest(uint16_t type, CUnit* unit, const CObjectId& receiver, bool queued);
    void SendCarrier(uint16_t type, CUnit* carrier, CUnit* landUnit);
    void SendCreateUnit(uint16_t type, const CObjectId& newUnit, uint32_t province, const CObjectId& second,
                        const char* name);
    void SendStartDevelopmentEvent(const CDevelopmentOrder& order, bool withGroups);
    void SendTwoCountryRequest(uint16_t type, uint32_t other, uint8_t a, uint8_t b, uint8_t c);
    void SendAllianceEvent(uint16_t type, const CObjectId& alliance, bool writeCountry, uint32_t country,
                           uint32_t actor, uint8_t flag);
    void SendTradeReply(uint32_t proposer, const CDiplomaticOffer& offer, uint32_t answer);
};

// Direct operations: they change the world at once on the machine that runs them.
void AddAllianceMember(const CObjectId& alliance, uint32_t country, uint8_t updateFlags);
void RemoveAllianceMember(const CObjectId& alliance, uint32_t country);
void ReturnOccupiedProvinces(uint32_t occupier, uint32_t owner);
void CedeOccupiedProvinces(uint32_t oldOwner, uint32_t occupier);
/** The participant makes peace with every member of the opposing side and leaves its own side. */
void ConcludePeaceWithSide(uint32_t participant, CAlliance* side, CAlliance* opposing);

