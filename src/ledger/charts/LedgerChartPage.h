// A ledger page of up to four pie charts, each with a title and a legend of swatches, laid out two
// to a line; the pages above it add the charts and slices from the game on every fill.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ledger/LedgerPage.h"

class CPieChart;

struct CLedgerLegendEntry {
    CLedgerLegendEntry(const char* text, uint16_t sliceColour);
    ~CLedgerLegendEntry();
    CLedgerLegendEntry(const CLedgerLegendEntry&) = delete;
    CLedgerLegendEntry& operator=(const CLedgerLegendEntry&) = delete;

    char label[256] = {};
    uint16_t colour = 0;
    /** A 16 x 16 pie of the one colour: a filled disc. Owned. */
    CPieChart* swatch = nullptr;
};

struct CLedgerChart {
    explicit CLedgerChart(const char* text);
    ~CLedgerChart();
    CLedgerChart(const CLedgerChart&) = delete;
    CLedgerChart& operator=(const CLedgerChart&) = delete;

    char title[256] = {};
    /** 200 x 200. Owned. */
    CPieChart* pie = nullptr;
    std::vector<std::unique_ptr<CLedgerLegendEntry>> legend;
};

class CLedgerChartPage : public CLedgerPage {
public:
    static constexpr int32_t kPieSize = 200;
    static constexpr int32_t kSwatchSize = 16;
    static constexpr int32_t kLegendStep = 20;

    explicit CLedgerChartPage(const char* title);
    ~CLedgerChartPage() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    /** Renders every pie from its slices; the pages above call it after adding theirs. */
    void Fill() override;
    /** Every chart goes, so a fill starts from none. */
    void Clear() override;

    /** The new chart's index. */
    int32_t AddChart(const char* chartTitle);
    /** An index that AddChart gave since the last Clear; any other is ignored. */
    void AddSlice(int32_t chart, const char* label, float value, uint16_t colour);

    /** Chart i's corner on the page: two columns, 400 apart, lines 280 apart. */
    static int32_t ChartX(int32_t i) { return 200 + 400 * (i % 2); }
    static int32_t ChartY(int32_t i) { return 120 + 280 * (i / 2); }

    std::vector<std::unique_ptr<CLedgerChart>> charts;
};
