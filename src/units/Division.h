// A division of a map unit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/DynamicReceiver.h"
#include "core/ObjectId.h"
#include "units/Equipment.h"

class CBrigade;
class CCountry;
class CDivisionModel;

/** Division base type of transport ships. */
constexpr int32_t kDivisionBaseTransport = 30;
/** No division type: a division of this type is a lone brigade. */
constexpr uint8_t kNoDivisionType = 140;
constexpr int32_t kBrigadeSlotCount = 5;
/** One per combat condition, as the modifier tables' rows. */
constexpr int32_t kCombatModifierCount = 51;

/** Registered as a dynamic receiver once it has an identifier. */
class CDivision : public CDynamicReceiver {
public:
    CDivision() = default;
    /** Deletes its brigades. */
    ~CDivision() override;

    uint8_t GetType() const { return static_cast<uint8_t>(type); }
    uint8_t GetModel() const { return model; }
    float GetStrength() const { return strength; }
    /** At most the maximum strength; no lower bound. */
    void SetStrength(float value) { strength = value > max_strength ? max_strength : value; }
    /** A negative value stores 0; no upper bound. */
    void SetOrganisation(float value) { organisation = value < 0.0f ? 0.0f : value; }
    uint32_t GetHomeCountry() const { return home_country; }
    void SetHomeCountry(uint32_t countryId) { home_country = countryId; }
    void SetFirstRefId(const CObjectId& ref) { unit_id = ref; }
    void SetSecondRefId(const CObjectId& ref) { redeploy_id = ref; }
    void SetRedeployUnitName(const char* text) { redeploy_unit_name = text ? text : ""; }
    /** Land below base type 12, air 12 to 20, naval from 21 (140 is none of them). */
    bool IsLandDivision() const { return base_type < 12; }
    bool IsAirDivision() const { return base_type >= 12 && base_type <= 20; }
    bool IsNavalDivision() const { return base_type >= 21 && base_type != kNoDivisionType; }
    int32_t CountBrigades() const;
    bool HasBrigadeOfType(uint8_t brigadeType) const;
    /** Flag clear: the model's values, then brigade type 1..139 attaches one brigade and 140 keeps
     *  the present ones. Flag set: a lone brigade of that type and model. */
    void SetModel(const CDivisionModel* record, uint8_t brigadeType, uint8_t brigadeModel, uint32_t value,
                  uint8_t loneBrigade);

    int32_t base_type = 0;
    /** Division type; 140 for none. */
    int32_t type = 140;
    /** Brigade types of the five slots, 140 for an empty slot. */
    int32_t brigade_types[5] = {140, 140, 140, 140, 140};
    /** Its country's oil stock failed to cover its consumption. */
    uint8_t lacks_oil = 0;
    uint8_t immobile = 0;
    uint8_t locked = 0;

    // --- Orders and ownership ---
    uint8_t model = 0;
    uint8_t lone_brigade = 0;
    uint32_t home_country = 0;
    /** Country indices: its home, and the country that holds it now (another while it serves abroad). */
    uint32_t holder = 0;
    CObjectId unit_id;
    CObjectId redeploy_id;
    /** What it fires at in its combat; null when none. */
    CObjectId target;
    std::string redeploy_unit_name;
    float strength = 0.0f;
    float max_strength = 0.0f;
    float organisation = 0.0f;
    /** How much unrest it holds down, per point of strength. */
    float suppression = 0.0f;
    float supply_consumption = 0.0f;
    float fuel_consumption = 0.0f;
    /** Fuel in hand, in percent of a full load. */
    float fuel = 100.0f;
    float experience = 0.0f;
    /** Air: the two range values (a rebase is measured by the smaller); naval: the first. */
    float range[2] = {0.0f, 0.0f};
    void AddExperience(float amount) { experience += amount; }
    /** What it can lift as an air transport, and what it weighs as cargo. */
    float transport_capability = 0.0f;
    float weight = 0.0f;
    /** Owned. */
    CBrigade* brigades[kBrigadeSlotCount] = {};
    /** Its defence against fire from the air: shots it may evade in a round. */
    float air_defence = 0.0f;

    // --- The current combat round, committed by the battle ---
    /** Strength lost to one country's fire. */
    struct DamageRecord {
        uint32_t country_id;
        float strength;
    };
    float pending_strength_loss = 0.0f;
    float pending_organisation_loss = 0.0f;
    /** Defence points used up by hits this round. */
    int32_t hit_counter = 0;
    /** Who caused the pending strength loss, one record a country. */
    std::vector<DamageRecord> damage_list;
    void AddDamageBy(uint32_t countryId, float strength);
    /** Whether organisation-only fire must leave it a floor of organisation; ships keep one. */
    virtual bool KeepsOrganisationFloor() const { return IsNavalDivision(); }

    // --- Equipment, counted at full strength ---
    /** 0 for a kind outside 0..36 or a count below 1; else the count at the present strength,
     *  rounded up. */
    int32_t GetEquipment(int32_t kind) const;
    /** The count at the maximum strength (the count itself at exactly 100). */
    int32_t GetFullEquipment(int32_t kind) const;
    int32_t GetMissingEquipment(int32_t kind) const;
    int32_t equipment[kEquipmentKinds] = {};

    // --- Combat modifiers ---
    /** The controller of its unit; else the country it is held by, else its home; else the player's. */
    CCountry* GetController() const;
    /** The controller's modifier tables for its type and brigades (as fractions) and, under the
     *  equipment rules, the equipment of its model and brigades. */
    void RecalculateModifiers();
    float combat_modifiers[kCombatModifierCount] = {};
    /** Set whenever the model or the brigades change. */
    uint8_t modifiers_stale = 1;
};

/** (x + 0.99999988) truncated, in single precision: rounds up all but the last bit of a fraction. */
int32_t CeilEquipment(float x);

/** The type's base type is 21 or more and not 140. */
bool IsNavalDivisionType(uint8_t divisionType);
