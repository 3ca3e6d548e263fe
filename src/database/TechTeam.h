// Tech teams and the research projects they run.
#pragma once
#include <cstdint>

class CTechTeam {
public:
    virtual ~CTechTeam() = default;
    uint8_t dormant = 0;
};

class CTechProject {
public:
    virtual ~CTechProject() = default;
};
