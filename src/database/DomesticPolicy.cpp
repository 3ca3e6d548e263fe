#include "database/DomesticPolicy.h"

uint8_t IdeologyMatrix[10][10] = {};

void CDomesticPolicy::SetSlider(int32_t index, int32_t value)
{
    if (index < 0 || index >= kPolicySliderCount)
        return;
    sliders[index] = static_cast<uint8_t>(value < 0 ? 0 : (value > 9 ? 9 : value));
}

int32_t CDomesticPolicy::GetIdeology() const
{
    const uint8_t category = IdeologyMatrix[sliders[0] % 10][sliders[1] % 10];
    return category <= 9 ? category : 0;
}
