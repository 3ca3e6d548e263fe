#include "ui/PieChart.h"

#include <algorithm>
#include <cmath>

CPieChart::CPieChart(int32_t width, int32_t height, const char* overlayImage) : CVisual(width, height, 16)
{
    if (overlayImage) {
        overlay = new CVisual(overlayImage);
        overlay->SetTarget(image);
    }
}

CPieChart::~CPieChart()
{
    for (auto* n = slices.head; n; n = n->next)
        delete n->value;
    slices.RemoveAll();
    delete overlay;
}

void CPieChart::Render()
{
    if (!image)
        return;
    image->ClearToColorKey();
    image->has_key = 1;
    float total = 0.0f;
    for (auto* n = slices.head; n; n = n->next)
        total += n->value->value;
    const int32_t cx = image->width / 2, cy = image->height / 2;
    const float r = static_cast<float>(image->width) * 0.5f;
    // Only a positive, finite total divides; anything else leaves the chart empty.
    if (total > 0.0f && std::isfinite(total)) {
        auto rim = [&](float a) {
            return CPoint{cx + static_cast<int32_t>(std::sin(6.28318f * a) * r),
                          cy - static_cast<int32_t>(std::cos(6.28318f * a) * r)};
        };
        float start = 0.0f;
        CPoint previous{cx, cy - static_cast<int32_t>(r)};
        for (auto* n = slices.head; n; n = n->next) {
            const float f = n->value->value / total;
            for (int32_t k = 0; static_cast<float>(k) * 0.01f < f + 0.01f; ++k) {
                const CPoint point = rim(start + std::min(static_cast<float>(k) * 0.01f, f));
                // The centre last: a rim point on the centre's row then leads the row's span,
                // which the fill takes whole; led by the centre it stops short and leaves a seam.
                image->FillTriangle16(previous.x, previous.y, point.x, point.y, cx, cy, n->value->colour);
                previous = point;
            }
            start += f;
        }
    }
    if (overlay) {
        overlay->SetPosition(-2, 0);
        overlay->Draw(0);
    }
}
