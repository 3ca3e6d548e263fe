/*
 * Builds a page's charts as owned objects and paints them onto the screen's back buffer. AddChart
 * makes an empty pie, AddSlice feeds that pie and its legend together, and Fill renders the pies
 * before Draw places the results. Clear destroys the charts with their pies and swatches, so
 * indices from AddChart end there.
 */
#include "ledger/charts/LedgerChartPage.h"

#include <cstdio>

#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "ui/PieChart.h"

namespace {

// Null text becomes an empty string, and text over 255 characters is cut so that the terminator
// fits.
void CopyText(char (&to)[256], const char* from)
{
    std::snprintf(to, sizeof to, "%s", from ? from : "");
}

}  // namespace

CLedgerLegendEntry::CLedgerLegendEntry(const char* text, uint16_t sliceColour) : colour(sliceColour)
{
    CopyText(label, text);
    swatch = new CPieChart(CLedgerChartPage::kSwatchSize, CLedgerChartPage::kSwatchSize, nullptr);
    // One slice is the whole pie, so the disc has a single colour. It is rendered here because
    // Fill renders only the big pies.
    swatch->AddSlice(colour, 100.0f);
    swatch->Render();
}

CLedgerLegendEntry::~CLedgerLegendEntry() { delete swatch; }

CLedgerChart::CLedgerChart(const char* text)
{
    CopyText(title, text);
    pie = new CPieChart(CLedgerChartPage::kPieSize, CLedgerChartPage::kPieSize, nullptr);
}

CLedgerChart::~CLedgerChart() { delete pie; }

CLedgerChartPage::CLedgerChartPage(const char* title) : CLedgerPage(title) {}

CLedgerChartPage::~CLedgerChartPage() = default;

int32_t CLedgerChartPage::HandleEvent(CKVEvent* event) { return (void)event, 0; }

int32_t CLedgerChartPage::AddChart(const char* chartTitle)
{
    charts.push_back(std::make_unique<CLedgerChart>(chartTitle));
    return int32_t(charts.size()) - 1;
}

void CLedgerChartPage::AddSlice(int32_t chart, const char* label, float value, uint16_t colour)
{
    if (chart < 0 || chart >= int32_t(charts.size()))
        return;
    CLedgerChart& c = *charts[size_t(chart)];
    // Pie and legend grow in the same call, which keeps legend lines in slice order.
    c.pie->AddSlice(colour, value);
    c.legend.push_back(std::make_unique<CLedgerLegendEntry>(label, colour));
}

void CLedgerChartPage::Fill()
{
    for (auto& chart : charts)
        chart->pie->Render();
}

void CLedgerChartPage::Clear() { charts.clear(); }

int32_t CLedgerChartPage::Draw(int32_t argument)
{
    CLedgerPage::Draw(argument);
    CImage* back = CScreen::backBuffer;
    CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond20bold.bmp");
    CBitmapFont* plain = CFontRegistry::GetFont("eurostilecond14.bmp");
    const uint16_t black = RgbToPixel16(0, 0, 0);
    for (size_t i = 0; i < charts.size(); ++i) {
        const CLedgerChart& c = *charts[i];
        const int32_t x = ChartX(int32_t(i)), y = ChartY(int32_t(i));
        if (bold)
            bold->DrawTextCentered(c.title, x + 100, y, back, black);
        c.pie->SetTarget(back);
        c.pie->DrawAt(x, y + 25);
        for (size_t j = 0; j < c.legend.size(); ++j) {
            const CLedgerLegendEntry& e = *c.legend[j];
            const int32_t line = y + 25 + kLegendStep * int32_t(j);
            e.swatch->SetTarget(back);
            e.swatch->DrawAt(x + 210, line);
            if (plain)
                plain->DrawText(e.label, x + 230, line, back, black);
        }
    }
    return 0;
}
