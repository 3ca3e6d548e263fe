/*
 * Builds the equipment list of a division model with up to five brigades as one text. Counts are
 * summed from the model records, split into present and missing by strength, then formatted line
 * by line in the current style. The style and the text buffer are shared by all callers, so a
 * returned pointer shows the latest call's list and must be copied to be kept.
 */
#include "units/EquipmentListText.h"

#include <cstring>

#include "core/Format.h"
#include "core/TextDB.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Equipment.h"

namespace {
int32_t EquipmentStyle = 0;
char EquipmentText[8192];

// Here used is the length without the terminator. Text that doesn't fit is cut, with one byte
// always left for the closing zero.
void AppendListText(size_t& used, const char* text)
{
    const size_t n = std::strlen(text);
    const size_t room = sizeof EquipmentText - 1 - used;
    const size_t take = n < room ? n : room;
    std::memcpy(EquipmentText + used, text, take);
    used += take;
    EquipmentText[used] = 0;
}
}  // namespace

void SetEquipmentListStyle(int32_t style) { EquipmentStyle = style; }
int32_t GetEquipmentListStyle() { return EquipmentStyle; }

const char* GetModelEquipmentListText(int32_t divisionType, int32_t divisionModel, float strength,
                                      const EquipmentListBrigade (&brigades)[5])
{
    EquipmentText[0] = 0;
    if (!GameConstants.mod.on2[7])
        return EquipmentText;
    int32_t total[kEquipmentKinds] = {};
    auto add = [&total](const CDivisionModel* record) {
        if (!record)
            return;
        // Negative counts are skipped here, so a brigade never lowers another record's equipment.
        for (int32_t k = 0; k < kEquipmentKinds; ++k)
            if (record->equipment[k] > 0)
                total[k] += record->equipment[k];
    };
    // Type 140 means no division, which leaves only the brigades to be counted.
    if (divisionType != 140)
        add(GlobalData.GetDivisionModel(uint32_t(divisionType), divisionModel));
    for (const EquipmentListBrigade& b : brigades)
        if (b.type >= 1)
            add(GlobalData.GetBrigadeModel(uint32_t(b.type), b.model));
    int32_t present[kEquipmentKinds];
    int32_t missing[kEquipmentKinds] = {};
    for (int32_t k = 0; k < kEquipmentKinds; ++k) {
        // At exactly 100 strength everything is present and nothing missing. Otherwise the two
        // parts add up to the total: 6 present of 10 leaves 4 missing.
        present[k] = total[k];
        if (strength != 100.0f && total[k] > 0) {
            present[k] = CeilEquipment(float(total[k]) * strength * 0.01f);
            missing[k] = total[k] - present[k];
        }
    }
    const int32_t s = EquipmentStyle;
    // An unknown style yields the empty text set at the start.
    if (s < 0 || s > 2)
        return EquipmentText;
    char key[40];
    FormatText(key, sizeof key, "EQUIPMENT_LIST_TEXT_STYLE_%d", s);
    const char* line = TextDB.GetText(key);
    size_t used = 0;
    bool first = true;
    for (int32_t k = 0; k < kEquipmentKinds; ++k) {
        if (present[k] <= 0)
            continue;
        // The header waits for the first kind present, so an empty list has no header either.
        if (first) {
            first = false;
            char header[40];
            FormatText(header, sizeof header, "EQUIPMENT_LIST_HEADER_STYLE_%d", s);
            AppendListText(used, "\n--------------------------\n");
            AppendListText(used, TextDB.GetText(header));
        }
        const char* name = GetEquipmentName(k);
        char out[512];
        // The localised line is the format string, so its placeholders must match its style's
        // arguments in order: name, present, then total from style 1 and missing in style 2.
        if (s == 0)
            FormatText(out, sizeof out, line, name, present[k]);
        else if (s == 1)
            FormatText(out, sizeof out, line, name, present[k], total[k]);
        else
            FormatText(out, sizeof out, line, name, present[k], total[k], missing[k]);
        AppendListText(used, out);
    }
    return EquipmentText;
}
