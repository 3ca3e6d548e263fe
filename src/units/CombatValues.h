// A division's combat value block: what it brings to a fight, as the computer opponent weighs it.
#pragma once

struct CCombatValues {
    /** Attack values, scaled by the division's current strength. */
    float air_attack = 0.0f;
    float soft_attack = 0.0f;
    float hard_attack = 0.0f;
    float strategic_attack = 0.0f;
    float naval_attack = 0.0f;
    /** The price of its losses against air and surface fire, weighed by its owner's cost factors. */
    float air_vulnerability = 0.0f;
    float surface_vulnerability = 0.0f;
    float transport_capacity = 0.0f;
};
