// A convoy of a country's convoy list, between two provinces.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"

class CCountry;

class CConvoy {
public:
    CConvoy(int32_t fromProvince, int32_t toProvince) : from_province(fromProvince), to_province(toProvince) {}
    virtual ~CConvoy() = default;

    int32_t GetFromProvince() const { return from_province; }
    int32_t GetToProvince() const { return to_province; }

    int32_t from_province;
    int32_t to_province;
    CCountry* owner = nullptr;
    CObjectId id;
};
