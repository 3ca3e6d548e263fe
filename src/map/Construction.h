// A building under construction: a picture with a progress bar on the map until its end date.
#pragma once
#include <cstdint>

#include "core/DynamicReceiver.h"
#include "core/NamedObject.h"
#include "core/OwningList.h"
#include "core/GameDate.h"
#include "units/PercentageBar.h"

class CImage;
class CMapSprite;

class CConstruction : public CNamedObject, public CDynamicReceiver, public CScriptWritable {
public:
    CConstruction(int32_t action, uint32_t layerFlags, const CGameDate& endDate, int32_t provinceId,
                  uint32_t countryId, int32_t level, uint8_t succeeded);
    /** For the province reader: no action key, null id, the other fields 0. */
    CConstruction();
    CConstruction(const CConstruction&) = delete;
    CConstruction& operator=(const CConstruction&) = delete;
    ~CConstruction() override;

    /** How many orders exist; with none, no province's list holds one. */
    static int64_t GetLiveCount();

    /** The progress bar follows the ticks; every event goes on to the sprite, whose result is returned. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** 0 after the closing brace, -2 after an unexpected key. */
    int32_t LoadFromScript(CStatementReader& reader) override;
    /** The remaining time when the point hits the order; null otherwise. Shared static buffer. */
    virtual const char* GetTooltip(int32_t x, int32_t y);
    CScriptNode* Write() override;

    /** The bar goes half the picture's height below the sprite's position. */
    void SetPosition(int32_t x, int32_t y);
    /** Only while the flags share a bit with the player's map-layer mask; 0. */
    int32_t Draw(CImage* target);
    bool HitTest(int32_t x, int32_t y) const;
    /** 100 * elapsed whole days / all whole days; 100 when start and end fall on one day. */
    int32_t ComputePercent(const CGameDate& now) const;

    /** Owned. */
    CMapSprite* sprite;
    uint8_t success = 0;
    uint32_t flags = 0;
    int32_t shown_percent = -1;
    CGameDate startdate;
    CGameDate enddate;
    CPercentageBar bar{44, 7, 2};
    uint32_t country = 0;
    int32_t province = 0;
};

/** A province's orders; it owns them. */
class CConstructionList : public COwningList<CConstruction> {
public:
    /** Builds, places and appends an order; the caller gives it its id and schedules its expiry. */
    CConstruction* Add(int32_t action, int32_t x, int32_t y, uint32_t layerFlags, const CGameDate& endDate,
                       int32_t provinceId, uint32_t countryId, int32_t level, uint8_t succeeded);
    void DrawAll(CImage* target);
    /** Every order in list order; 0. */
    int32_t BroadcastEvent(CKVEvent* event) override;
    /** The first order in list order that has a tooltip at the point. */
    const char* GetTooltipAt(int32_t x, int32_t y);
};

/** Whole days between two dates, 30-day months and 12-month years, the time of day ignored. */
int32_t WholeDaysBetween(const CGameDate& from, const CGameDate& to);
