// What the tests that play the sample game share: an army of the owner's latest infantry, and the
// comparison of a recorded log with its golden file.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "country/Country.h"
#include "support/TempDir.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace qvtest {

/** An army of `divisions` infantry divisions of the owner's latest model at `strength` (of 100) and
    full organisation, in the province and in its owner's unit list. */
inline CLandUnit* SampleArmy(CCountry* owner, uint32_t where, int divisions, float strength)
{
    auto* army = new CLandUnit(owner);
    army->AssignNewId();
    army->FinishSetUp();
    owner->units.AddTail(army);
    for (int i = 0; i < divisions; ++i) {
        auto* d = new CLandDivision;
        d->AssignNewId();
        d->owner = owner;
        d->unit = army;
        const int32_t model = owner->GetLatestDivisionModel(0);
        if (const CDivisionModel* m = owner->GetDivisionModelRecord(0, static_cast<int16_t>(model < 0 ? 0 : model)))
            d->SetModel(m, 0, 0, false, false);
        d->type = d->base_type = 0;
        d->strength = strength;
        d->max_strength = 100.0f;
        d->organisation = d->GetMaxOrganisation();
        army->divisions.AddTail(d);
    }
    army->province = where;
    army->SetLocation(where);
    return army;
}

/** Expects the lines, one a line, to be the golden file below the source folder;
    QV_WRITE_GOLDEN writes it anew. */
inline void ExpectGoldenLines(const std::string& sourcePath, const std::vector<std::string>& lines)
{
    const std::string golden = std::string(QV_SOURCE_DIR) + "/" + sourcePath;
    std::ostringstream text;
    for (const std::string& l : lines)
        text << l << "\n";
    if (std::getenv("QV_WRITE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << text.str();
    EXPECT_EQ(text.str(), ReadFile(golden));
}

}  // namespace qvtest
