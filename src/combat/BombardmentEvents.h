// The events the bombardments and the nuclear strike send, each with its own data size.
#pragma once
#include <cstdint>

#include "engine/EventClasses.h"

/** A zeroed block of N bytes that also travels as N bytes. */
template <uint16_t N>
class CKVEventOfSize : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = N;
    CKVEventOfSize(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    uint16_t GetDataSize() const override { return kSize; }
};

/** 268: stocks and buildings taken, or the report of them. */
class CKVEventBombardDamage : public CKVEventOfSize<80> {
public:
    using CKVEventOfSize<80>::CKVEventOfSize;
};
/** 41: land and coastal fort damage. */
class CKVEventFortressDamage : public CKVEventOfSize<22> {
public:
    using CKVEventOfSize<22>::CKVEventOfSize;
};
/** 348: a building's change in a province. */
class CKVEventAddBuilding : public CKVEventOfSize<26> {
public:
    using CKVEventOfSize<26>::CKVEventOfSize;
};
/** 355: the change of a province's victory points. */
class CKVEventProvinceKeypoints : public CKVEventOfSize<22> {
public:
    using CKVEventOfSize<22>::CKVEventOfSize;
};
/** 505: who was struck, where, when and by which battle. */
class CKVEventCountryNuked : public CKVEventOfSize<38> {
public:
    using CKVEventOfSize<38>::CKVEventOfSize;
};
