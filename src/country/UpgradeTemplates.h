// A country's modifier record for each unit type: kept only up to the highest type given one
// (the database has a few dozen types of its 140 slots), the rows past it reading as zeros.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "database/UnitDatabase.h"

struct CUpgradeTemplateRow {
    int16_t values[kModifierSlots];
};

class CUpgradeTemplates {
public:
    using Row = int16_t[kModifierSlots];

    /** Reading a type past the kept rows gives zeros; past the slots too. */
    const Row& operator[](size_t type) const { return type < rows_.size() ? rows_[type].values : kZeros.values; }
    /** A type to write: the rows up to it are made (zeros); a type past the slots writes to a
     *  scratch row nobody reads. */
    Row& operator[](size_t type)
    {
        if (type >= size_t(kUnitTypeSlots)) {
            std::memset(scratch_.values, 0, sizeof scratch_.values);
            return scratch_.values;
        }
        if (type >= rows_.size())
            rows_.resize(type + 1, CUpgradeTemplateRow{});
        return rows_[type].values;
    }
    /** Room for the rows of the types below `types` made at once, not by doubling as they come. */
    void Reserve(size_t types) { rows_.reserve(types < size_t(kUnitTypeSlots) ? types : size_t(kUnitTypeSlots)); }
    /** Every type reads as zeros again. */
    void Clear() { rows_.clear(); }
    size_t KeptRows() const { return rows_.size(); }

private:
    static inline const CUpgradeTemplateRow kZeros{};
    std::vector<CUpgradeTemplateRow> rows_;
    CUpgradeTemplateRow scratch_{};
};
