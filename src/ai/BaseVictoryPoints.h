// Base victory points the computer opponent weighs.
#pragma once

class CBaseVictoryPoints {
public:
    float values[6] = {};
};
