// The tutorial's animated pointer: points at a screen point, an interface button, a visual or a
// province on the map, with an optional framed line of text; pressing its button removes it.
#pragma once
#include <cstdint>

#include "gamescreen/overlays/InfoElement.h"

class CVisual;

class CInfoArrow : public CInfoElement {
public:
    /** Points at the screen point; a text box when text is not null. */
    CInfoArrow(int32_t pointX, int32_t pointY, const char* text);
    /** Points at the centre of the province's bounding box on the map. */
    CInfoArrow(int32_t provinceId, int32_t value);
    ~CInfoArrow() override;

    /** Places and aims the arrow; 1 when it is finished. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** The arrow's two triangles with their shadow, then the text box. */
    int32_t Draw(int32_t argument) override;

    void SetTargetPoint(int32_t pointX, int32_t pointY);
    /** The province's map position becomes the target centre. */
    void AimAtProvince();
    void SetTargetButton(int32_t id) { target_button = id; }
    void SetTargetVisual(CVisual* visual) { target_visual = visual; }

    int32_t angle = 0;
    CVisual* arrow = nullptr;
    CVisual* text_box = nullptr;
    int32_t target_centre_x = 0, target_centre_y = 0;
    int32_t arrow_x = 0, arrow_y = 0;
    int32_t target_point_x = -1, target_point_y = -1;
    int32_t target_button = 0;
    /** Not owned. */
    CVisual* target_visual = nullptr;
    int32_t province = 0;
    int32_t value = 0;

private:
    void MakeArrowImage();
    void MakeTextBox(const char* text);
    int32_t PlaceOnMap(CKVEvent* event);
    int32_t PlaceBesideTarget(CKVEvent* event);
};

/** The arrow's direction in degrees from a point towards a target: 0 up, clockwise. */
int32_t ArrowAngle(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
