// The plates of the force pool: a division or lone brigade waiting for deployment, and a finished
// production order. Both keep only the identifier of what they show and look it up at every use;
// the pool plates share three flags with the force pool page (the Shift/Ctrl selection mode, one
// action per mouse press, and the page's rebuild request).
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "ui/ListBox.h"

class CButton;
class CDevelopment;
class CDivision;
class CVisual;

/** The flags the pool plates and the force pool page share; all off at start. */
struct ForcePoolFlags {
    uint8_t multiple_selection = 0;
    uint8_t press_handled = 0;
    uint8_t rebuild_requested = 0;
};
extern ForcePoolFlags PoolFlags;

/** The equipment lines of the division's model and brigades at its strength (shared buffer). */
const char* DivisionEquipmentText(const CDivision& d);
/** The arm of a division: 0 land, 1 naval, 2 air; -1 for none. */
int32_t DivisionArm(const CDivision* d);
/** A pool entry that can be deployed today: dated today or earlier and not being redeployed. */
bool IsPoolDivisionAvailable(const CDivision* d);
/** The pool brigade may join the division: the rule the attach order is built by. */
bool MayAttachPoolBrigade(const CDivision* division, const CDivision* brigade);

/** The seven values of a plate's statistics row at (x+92+20k, y+32); the same arm rule as the unit plate. */
void DrawPlateStatistics(CDivision& d, int32_t x, int32_t y);
/** The statistics row's column under a point (0 left of x+80, 1..7 the values), -1 off the row. */
int32_t PlateStatisticsColumn(int32_t x, int32_t y, int32_t px, int32_t py);
/** The column's text key, or its "_DESC" text with details; null for column 0 or no arm. */
const char* PlateStatisticsTip(CDivision& d, int32_t column, bool details);

class CPoolDivisionPlate : public CListItem {
public:
    explicit CPoolDivisionPlate(CDivision* division);
    ~CPoolDivisionPlate() override;
    CPoolDivisionPlate(const CPoolDivisionPlate&) = delete;
    CPoolDivisionPlate& operator=(const CPoolDivisionPlate&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 48; }
    int32_t GetWidth() const override { return 220; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;
    virtual bool IsDevelopmentPlate() const { return false; }

    /** Null once gone. */
    CDivision* GetDivision() const;
    CObjectId division_id;
    CButton* plate = nullptr;
    CVisual* picture = nullptr;
    CVisual* big_brigade = nullptr;
    CButton* disband = nullptr;
    CVisual* org_bar = nullptr;
    CVisual* str_bar = nullptr;
    CVisual* brigades[5] = {};
    CVisual* details = nullptr;
};

class CDevelopmentPlate : public CListItem {
public:
    explicit CDevelopmentPlate(CDevelopment* order);
    ~CDevelopmentPlate() override;
    CDevelopmentPlate(const CDevelopmentPlate&) = delete;
    CDevelopmentPlate& operator=(const CDevelopmentPlate&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override;
    int32_t GetWidth() const override { return 220; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    virtual bool IsDevelopmentPlate() const { return true; }

    /** Null once gone. */
    CDevelopment* GetDevelopment() const;
    CObjectId order_id;
    CButton* plate = nullptr;
    CVisual* picture = nullptr;
    CVisual* brigade_icon = nullptr;
    CVisual* org_bar = nullptr;
    CVisual* str_bar = nullptr;
    CVisual* details = nullptr;
};
