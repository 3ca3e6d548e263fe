// A country's domestic policy: seven sliders, and the ideology its first two give.
#pragma once
#include <cstdint>

class CCountry;

inline constexpr int kPolicySliderCount = 7;
/** The rows of db\policy_effects.csv. */
inline constexpr int kPolicyEffectCount = 36;

/** db\ideology_matrix.csv: the ideology category 0..9 at the first two sliders. */
extern uint8_t IdeologyMatrix[10][10];

class CDomesticPolicy {
public:
    explicit CDomesticPolicy(CCountry* policyOwner) : owner(policyOwner) {}

    /** Stores the value clamped to 0..9. */
    void SetSlider(int32_t index, int32_t value);
    /** The ideology category 0..9. */
    int32_t GetIdeology() const;

    CCountry* owner;
    uint8_t sliders[kPolicySliderCount] = {};
    /** The derived values of the sliders, by row; zero until the government tables compute them. */
    float effects[kPolicyEffectCount] = {};

    /** 0 for a row outside the table. */
    float GetEffect(int32_t row) const { return row >= 0 && row < kPolicyEffectCount ? effects[row] : 0.0f; }
};
