// A moving unit's route on the map: a broad Hermite-curved arrow through its waypoints with a head
// and a drop shadow, growing one step per animation tick, the steps already covered in the light
// ramp of its kind (move, attack, retreat, support).
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/Point.h"
#include "graphics/Drawable.h"

class CUnit;

/** Kinds 0 move, 1 attack, 2 retreat, 3 support; 256 screen pixels each, filled at game start. */
extern uint16_t ArrowDarkRamps[4][256];
extern uint16_t ArrowLightRamps[4][256];
/** Fills the ramps from "%s_dark.bmp" and "%s_light.bmp" of the four kinds' names. */
void LoadArrowRamps();

/** The octant of a screen vector: 0 n, 1 ne .. 7 nw. */
int32_t ArrowOctant(float dx, float dy);

struct ArrowWaypoint {
    int32_t x = 0, y = 0;
    int32_t direction = 0;
    uint8_t drawn = 0;
    float tangent_x = 0.0f, tangent_y = 0.0f;
};

/** Map pixels: the two sides 12 px either side of the previous sample, and the sample. */
struct ArrowStep {
    int32_t ax, ay, bx, by, sx, sy;
};

class CArrowPath : public CDrawable {
public:
    static constexpr int32_t kStepsPerSegment = 12;

    explicit CArrowPath(CUnit* owner);
    ~CArrowPath() override;

    /** The animation tick grows the arrow and updates the progress; 0 always. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    void Clear();
    void AddPoint(const CPoint& p, uint8_t drawn);
    void Build();
    /** The unit advanced: one segment less, 12 steps less revealed (at least 1). */
    void RemoveFirstPoint();
    /** Into the draw list at depth 350, growing from the unit one step per tick when asked. */
    void Show(uint8_t grow);
    void Hide();
    bool IsEmpty() const { return waypoints.IsEmpty(); }
    /** Steps revealed and the light-ramp progress from the dates of the unit's step. */
    void UpdateProgress(int32_t ticks);
    /** 2 retreat, 3 support, 1 attack into an enemy's province, else 0. */
    int32_t Kind() const;

    CLinkedList<ArrowWaypoint*> waypoints;
    ArrowStep* steps = nullptr;
    int32_t total_steps = 0;
    int32_t revealed_steps = 0;
    int32_t progress = 0;
    int32_t segments = 0;
    uint8_t shown = 0;
    CUnit* unit = nullptr;

private:
    void DrawWithOffset(int32_t dx, int32_t dy);
};
