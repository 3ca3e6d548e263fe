// A battle in a province.
#pragma once

class Combat {
public:
    virtual ~Combat() = default;
};
