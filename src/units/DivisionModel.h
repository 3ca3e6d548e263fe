// Model records of division and brigade types: what a country builds, fields and upgrades.
#pragma once
#include <cstdint>

class CBlockNode;
class CScriptNode;
class CStatementReader;

/** Equipment slots of a model, in the order of the `equipment` block's keywords. */
inline constexpr int kEquipmentSlotCount = 37;

class CDivisionModel {
public:
    virtual ~CDivisionModel() = default;
    virtual bool IsLand() const { return false; }
    virtual bool IsNaval() const { return false; }
    virtual bool IsAir() const { return false; }
    /** Statements up to the block's closing brace (or the end of the file); 0. */
    int32_t ReadSection(CStatementReader& reader);
    /** The block that ReadSection reads back: the keys of this kind, the equipment that is not 0
     *  and the upgrade target, named by a brigade keyword for a brigade's record. */
    virtual CScriptNode* Write(bool brigade) const;

    int32_t type = 140;
    float cost = 0.0f;
    int32_t build_time = 0;
    float manpower = 0.0f;
    float GetManpower() const { return manpower; }
    float max_speed = 0.0f;
    float supply_consumption = 0.0f;
    float fuel_consumption = 0.0f;
    float default_organisation = 0.0f;
    float morale = 0.0f;
    float air_attack = 0.0f;
    float air_defence = 0.0f;
    float upgrade_time_factor = 1.0f;
    float upgrade_cost_factor = 1.0f;
    int32_t model_number = 0;
    /** Set by a technology's new model, not by the unit files. */
    int32_t year = 1936;
    float defensiveness = 0.0f;
    float toughness = 0.0f;
    float softness = 0.0f;
    float suppression = 0.0f;
    float soft_attack = 0.0f;
    float hard_attack = 0.0f;
    float transport_weight = 0.0f;
    float speed_cap_art = 0.0f;
    float speed_cap_eng = 0.0f;
    float speed_cap_aa = 0.0f;
    float speed_cap_at = 0.0f;
    float speed_cap = 0.0f;
    float surface_detection = 0.0f;
    float air_detection = 0.0f;
    float sub_detection = 0.0f;
    float visibility = 0.0f;
    float sea_defence = 0.0f;
    float sea_attack = 0.0f;
    float sub_attack = 0.0f;
    float convoy_attack = 0.0f;
    float shore_bombardment = 0.0f;
    float transport_capability = 0.0f;
    float range = 0.0f;
    float distance = 0.0f;
    float surface_defence = 0.0f;
    float strategic_attack = 0.0f;
    float naval_attack = 0.0f;
    /** `ModelUpgradeTarget`: 140 none; the model -1 not given, -2 none, else a model number. */
    int32_t upgrade_target_type = 140;
    int32_t upgrade_target_model = -1;
    uint8_t upgrade_time_boost = 1;
    uint8_t on_upgrade = 0;
    float reinforce_cost = 1.0f;
    float reinforce_time = 1.0f;
    float out_of_fuel_speed = 0.0f;
    float no_fuel_combat_mod = 0.0f;
    float no_supplies_combat_mod = 0.0f;
    int32_t equipment[kEquipmentSlotCount] = {};

protected:
    /** Which keys this kind reads; the others are unknown to it. */
    enum Kinds : uint8_t { kLand = 1, kAir = 2, kNaval = 4 };
    virtual uint8_t KindMask() const { return kLand | kAir | kNaval; }
    virtual const char* UnknownKeyMessage() const { return "Unknown Type in LandDivision"; }

private:
    /** -2 after a key that is no slot: the rest of the block belongs to the model. */
    int32_t ReadEquipment(CStatementReader& reader);
};

class LandDivision : public CDivisionModel {
public:
    LandDivision();
    bool IsLand() const override { return true; }

protected:
    uint8_t KindMask() const override { return kLand; }
    const char* UnknownKeyMessage() const override { return "Unknown Type in LandDivision"; }
};

class NavalDivision : public CDivisionModel {
public:
    NavalDivision();
    bool IsNaval() const override { return true; }

protected:
    uint8_t KindMask() const override { return kNaval; }
    const char* UnknownKeyMessage() const override { return "Unknown Type in NavalDivision"; }
};

class AirDivision : public CDivisionModel {
public:
    AirDivision();
    bool IsAir() const override { return true; }

protected:
    uint8_t KindMask() const override { return kAir; }
    const char* UnknownKeyMessage() const override { return "Unknown Type in AirDivision"; }
};
