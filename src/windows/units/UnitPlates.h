// The plate of one division (a unit page's rows and the rows built on it) and the plate of one
// battle with its two sides' meters. Both keep only identifiers and look their object up at
// every draw, event and tooltip: a vanished division or an ended battle draws and answers nothing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/ObjectId.h"
#include "ui/ListBox.h"

class CBattleProgressBar;
class CButton;
class CCombatSide;
class CDivision;
class CVisual;
class Combat;

/** Experience 0..100 as 0..5 stars: the single-precision tenth, truncated twice. */
int32_t PlateExperienceStars(float experience);
/** "<strength text> : 87/90"; the maximum only when it is not 100. */
void FormatPlateStrength(float strength, float maxStrength, char* out, size_t size);
/** Whether a battle of the kind shows the air mission icon, and its frame: kinds 4..6 by the
 *  first attacking air unit's mission (kinds 10..21; -1, no air unit, frame 0; any other kind
 *  no icon), 7 and 8 fixed. */
bool BattleMissionFrame(int32_t battleKind, int32_t missionKind, int32_t& frame);
/** The progress bar's tooltip for a balance (the attacker's share 0..1). */
void FormatBattleProgress(double balance, char* out, size_t size);
/** A battle a plate shows: it exists and has not ended. */
bool IsBattleShown(const Combat* battle);

class CUnitPlate : public CListItem {
public:
    static constexpr int32_t kWidth = 220;
    static constexpr int32_t kHeight = 48;

    explicit CUnitPlate(CDivision* division);
    ~CUnitPlate() override;
    CUnitPlate(const CUnitPlate&) = delete;
    CUnitPlate& operator=(const CUnitPlate&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return kHeight; }
    int32_t GetWidth() const override { return kWidth; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    /** Null once the division is gone. */
    CDivision* GetDivision() const;
    const CObjectId& DivisionId() const { return division_id_; }
    /** The star bitmap chosen at construction. */
    const char* StarImage() const;
    /** The model picture shown, or the placeholder. */
    const char* PictureImage() const;

private:
    int32_t StatColumn(int32_t px, int32_t py) const;

    CVisual* picture_ = nullptr;
    CVisual* brigades_[5] = {};
    CVisual* offensive_ = nullptr;
    CButton* plate_ = nullptr;
    CObjectId division_id_;
    CVisual* org_bar_ = nullptr;
    CVisual* str_bar_ = nullptr;
    CVisual* str_cap_ = nullptr;
    CVisual* org_cap_ = nullptr;
    CVisual* locked_ = nullptr;
    CVisual* flag_ = nullptr;
    CVisual* oil_ = nullptr;
    CVisual* nuke_ = nullptr;
    CVisual* star_ = nullptr;
    CVisual* details_ = nullptr;
    int32_t stars_drawn_ = 0;
};

/** One side's portrait, flag, division count and bars on a battle plate. */
class CBattleSideMeters {
public:
    CBattleSideMeters(CCombatSide* side, const Combat& battle);
    virtual ~CBattleSideMeters();
    CBattleSideMeters(const CBattleSideMeters&) = delete;
    CBattleSideMeters& operator=(const CBattleSideMeters&) = delete;
    void Draw(CCombatSide* side, int32_t x, int32_t y, bool attacker);
    virtual const char* GetTooltip(CCombatSide* side, int32_t px, int32_t py);
    virtual const char* GetTooltipDetails(CCombatSide* side, int32_t px, int32_t py);

    CButton* portrait = nullptr;
    CVisual* org_bar = nullptr;
    CVisual* str_bar = nullptr;
    CVisual* flag = nullptr;
};

class CBattlePlate : public CListItem {
public:
    static constexpr int32_t kKind = 4712;

    explicit CBattlePlate(Combat* battle);
    ~CBattlePlate() override;
    CBattlePlate(const CBattlePlate&) = delete;
    CBattlePlate& operator=(const CBattlePlate&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 52; }
    int32_t GetWidth() const override { return 224; }
    int32_t GetKind() const override { return kKind; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    /** Null once the battle is gone or over. */
    Combat* GetBattle() const;
    /** The page a click opens: 3 shows this battle alone, 2 (the unit page's plates) the battle of the
     * first selected unit, which stays selected. */
    int32_t opens_page = 3;
    CBattleProgressBar* progress = nullptr;
    CButton* plate = nullptr;
    CButton* mission_icon = nullptr;
    CBattleSideMeters* attacker = nullptr;
    CBattleSideMeters* defender = nullptr;
    CVisual* event_indicator = nullptr;

private:
    int32_t MissionOfIcon() const;
    CObjectId battle_id_;
    int32_t kind_ = 0;
};
