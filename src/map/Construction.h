// A construction order of a province.
#pragma once

class CConstruction {
public:
    virtual ~CConstruction() = default;
};
