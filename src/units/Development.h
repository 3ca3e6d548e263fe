// A production item of a country's production queue.
#pragma once
#include <cstdint>

#include "core/DynamicReceiver.h"
#include "core/GameDate.h"
#include "core/NamedObject.h"

class CCountry;
class CStatementReader;
class CScriptNode;
class CBlockNode;

/** 0 transports, 1 escorts, 2 any other keyword read (figured as transports). */
using ConvoyKind = int32_t;

// Orders about an item (priority, update, cancel) name it by its id in the dynamic registry.
class CDevelopment : public CNamedObject, public CDynamicReceiver, public CScriptWritable {
public:
    CDevelopment() = default;
    explicit CDevelopment(const char* itemName) : CNamedObject(itemName) {}
    ~CDevelopment() override = default;
    virtual bool IsFinished() const { return done == size; }
    /** A building order for a province. */
    virtual bool IsProvinceOrder() const { return false; }

    // Production order kinds and the counts the deployment rules read
    virtual bool IsDivisionOrder() const { return false; }
    virtual bool IsBrigadeOrder() const { return false; }
    virtual bool IsConvoyOrder() const { return false; }
    /** Parts still to be built. */
    int32_t quantity = 0;
    /** Parts finished and waiting in the pool for deployment. */
    int32_t ready = 0;

    // The production item record, its daily arithmetic and its block
    int32_t HandleEvent(CKVEvent*) override { return 0; }
    int32_t LoadFromScript(CStatementReader&) override { return 0; }
    bool IsProvinceDevelopment() const { return IsProvinceOrder(); }
    bool IsDivisionDevelopment() const { return IsDivisionOrder(); }
    bool IsBrigadeDevelopment() const { return IsBrigadeOrder(); }
    bool IsConvoyDevelopment() const { return IsConvoyOrder(); }

    bool AddDailyProduction(float share);
    bool IsCurrentUnitDone() const { return total_progress >= 1.0f; }
    bool IsUnitReady() const { return done < size && total_progress >= 1.0f; }
    void CompleteUnit();
    void RecalculateCompletionDate();
    void GetFirstUnitDate(CGameDate& out) const;
    /** Shared buffer, valid until the next call. */
    const char* GetSeriesText();
    /** The owner's policy maximum less the gearing allowance. */
    float GetGearingCap() const;
    /** An ic building: no gearing between its units. */
    bool IsIcBuilding() const;

    /** The block of the base keys; the kinds add their own after them. */
    CScriptNode* Write() override;

    uint32_t location = 0;
    CGameDate date;
    int32_t days = 1;
    int32_t days_for_first = 1;
    float cost = 0.0f;
    CCountry* owner = nullptr;
    int32_t size = 1;
    int32_t done = 0;
    int32_t state = 0;
    uint8_t halted = 0;
    float progress = 0.0f;
    float rate = 1.0f;
    float total_progress = 0.0f;
    float manpower = 0.0f;
    float gearing_bonus = 0.0f;
    int32_t speed = 1;
    uint8_t upgrade = 0;
    uint8_t new_model = 1;
    uint8_t unitcost = 1;

protected:
    CBlockNode* WriteBaseBlock() const;
};

/** A building for one province. */
class CProvinceDevelopment : public CDevelopment {
public:
    CProvinceDevelopment() : CDevelopment("") {}
    ~CProvinceDevelopment() override;
    bool IsProvinceOrder() const override { return true; }

    // Production order kinds and the counts the deployment rules read
    /** Province building slot 1 to 10. */
    int32_t building_type = 1;

    // The production item record, its daily arithmetic and its block
    int32_t LoadFromScript(CStatementReader& reader) override { return Read(reader); }
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;
};

// Production order kinds and the counts the deployment rules read
/** A new division of a type and model. */
class CDivisionDevelopment : public CDevelopment {
public:
    bool IsDivisionOrder() const override { return true; }
    bool IsNavalType() const;
    bool IsAirType() const;

    /** Division type; 140 none. */
    uint32_t division_type = 140;
    int32_t division_model = 0;

    // The production item record, its daily arithmetic and its block
    CDivisionDevelopment() = default;
    explicit CDivisionDevelopment(const char* itemName) : CDevelopment(itemName) {}
    bool IsLandType() const;
    int32_t LoadFromScript(CStatementReader& reader) override { return Read(reader); }
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;
    /** First brigade type (`extra`), 0 none. */
    uint32_t brigade_type = 0;
    int32_t brigade_models[4] = {};
    int32_t brigade_model = 0;
    /** Brigade slots 1 to 4 (`extra1` .. `extra4`), 0 none. */
    uint32_t brigade_types[4] = {};
};

/** A brigade waiting to be attached to a division. */
class CBrigadeDevelopment : public CDevelopment {
public:
    bool IsBrigadeOrder() const override { return true; }
    /** The brigade type's kind is naval. */
    bool IsNavalBrigade() const;

    uint32_t brigade_type = 0;
    int32_t brigade_model = 0;
    /** Where the brigade is to join its division; 0: the capital. */
    int32_t target_province = 0;

    // The production item record, its daily arithmetic and its block
    CBrigadeDevelopment() = default;
    explicit CBrigadeDevelopment(const char* itemName) : CDevelopment(itemName) {}
    bool IsLandBrigade() const;
    bool IsAirBrigade() const;
    int32_t LoadFromScript(CStatementReader& reader) override { return Read(reader); }
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;
};

/** Transports or escorts for the convoy pools. */
class CConvoyDevelopment : public CDevelopment {
public:
    bool IsConvoyOrder() const override { return true; }

    uint32_t convoy_kind = 0;

    // The production item record, its daily arithmetic and its block
    CConvoyDevelopment() : CDevelopment("") {}
    int32_t LoadFromScript(CStatementReader& reader) override { return Read(reader); }
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;
};

// The convoy kinds' vocabulary and the kinds' texts
ConvoyKind ConvoyKindFromToken(int32_t keyword);
int32_t ConvoyKindToken(ConvoyKind kind);
/** Empty outside 1..10. */
const char* GetProvinceBuildingText(int32_t kind);
/** Empty outside 0..1. */
const char* GetConvoyKindText(ConvoyKind kind);
