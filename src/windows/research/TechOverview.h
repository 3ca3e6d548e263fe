// What research gave the country at one glance: missions, production and military modifiers,
// and the latest model of every division and brigade type. Read afresh at every draw.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Visual.h"

class CCountry;

/** One drawn line of an overview (tests read them back). */
struct COverviewLine {
    int32_t x = 0, y = 0;
    std::string label, value;
    bool header = false;
};

class COverviewBase : public CVisual {
public:
    /** The lines of the last draw. */
    std::vector<COverviewLine> lines;

    /** A header at the top of a column (first) or below its last line. */
    void Header(int32_t x, int32_t& y, const char* text, bool first);
    void Line(int32_t x, int32_t valueRight, int32_t& y, const char* label, const char* value, bool white);
    int32_t row_height = 11;
};

class CTechOverviewPanel : public COverviewBase {
public:
    int32_t Draw(int32_t argument) override;
};

class CUnitsOverviewPanel : public COverviewBase {
public:
    int32_t Draw(int32_t argument) override;
};

class CBrigadesOverviewPanel : public COverviewBase {
public:
    int32_t Draw(int32_t argument) override;
};

/** "%.0f\\%%" of the value times 100 (or not multiplied), as the overview shows it. */
std::string OverviewPercent(double value, bool multiply, int32_t decimals);
/** The positioning line's value: minimum and maximum times 100. */
std::string OverviewPositioning(double minimum, double maximum);
