// The third step of a unit's mission menu: the mission's settings before it is ordered. The
// settings confirmed with OK are kept per mission kind for the rest of the run (never saved) and
// preset the panel the next time; Reset gives the kind's defaults.
#pragma once
#include <array>
#include <cstdint>

#include "core/GameDate.h"
#include "core/ObjectId.h"
#include "graphics/Visual.h"

class CButton;
class CButtonGroup;
class CSlider;
class CTextButton;
class CUnit;

struct MissionSettings {
    CGameDate start;
    CGameDate end;
    int32_t duration = 720;
    uint8_t night = 0, day = 1, unlimited = 0, attackConvoys = 0, autoReturn = 1;
    int32_t target = -1;
    int32_t scope = -1;
    float organisation = 0.5f, strength = 0.5f;
    uint8_t valid = 1;
    uint8_t disengage = 0;
};

/** One record per mission kind: the defaults and the last confirmed settings. */
struct MissionSettingsTable {
    static constexpr int32_t kKinds = 34;
    struct Record {
        MissionSettings defaults;
        MissionSettings confirmed;
    };
    std::array<Record, kKinds> records{};
    bool built = false;

    /** Defaults from today and the combat constants 195, 196, 197 and 214; both halves alike. */
    void Build();
    /** The run's table. */
    static MissionSettingsTable& Run();
};

class CMissionDetailPanel : public CVisual {
public:
    CMissionDetailPanel();
    ~CMissionDetailPanel() override;
    CMissionDetailPanel(const CMissionDetailPanel&) = delete;
    CMissionDetailPanel& operator=(const CMissionDetailPanel&) = delete;

    void Setup(CUnit* unit, int32_t missionKind, int32_t targetProvince);
    int32_t Draw(int32_t argument) override;
    /** 0, 3 consumed, 1 after OK (the mission ordered) or Cancel. */
    int32_t HandleEvent(CKVEvent* event) override;
    const char* GetTooltipText1(int32_t px, int32_t py);

    CUnit* GetUnit() const;
    /** The kind's sliders: every unit but an army, and an army's planned defence. */
    bool ShowsSliders() const;
    /** Whether the game offers a choice of target scope (and the map marks that show it). */
    static bool ScopesOffered();
    /** Whether the region scope is allowed. */
    static bool RegionsOffered();
    /** The scope row is shown: scopes offered and the kind's default scope area or region. */
    bool ShowsScopes() const;

    CObjectId unit_id;
    int32_t kind = 0;
    int32_t target = 0;
    CTextButton* ok_button = nullptr;
    CTextButton* cancel_button = nullptr;
    CTextButton* reset_button = nullptr;
    CSlider* strength_slider = nullptr;
    CSlider* organisation_slider = nullptr;
    float strength = 0.5f;
    float organisation = 0.5f;
    CGameDate start;
    CGameDate end;
    /** [part][row]: parts hour, day, month, year; rows start and end. */
    CButton* plus[4][2] = {};
    CButton* minus[4][2] = {};
    MissionSettings shown;
    int32_t default_scope = -1;
    bool land = true;
    bool naval = false;
    bool linked = true;
    // A fleet's and an air unit's: day, night or both; unlimited; the scope; a fleet's options.
    CButtonGroup* time_group = nullptr;
    CButtonGroup* scope_group = nullptr;
    CButton* unlimited_box = nullptr;
    CButton* convoys_box = nullptr;
    CButton* return_box = nullptr;
    CButton* disengage_box = nullptr;
    /** The map's marks of the covered provinces are to be drawn again; one flag for all panels. */
    static inline bool marks_wanted = true;

private:
    void ApplySettings(const MissionSettings& s);
    void DrawFleetAndAirControls(int32_t px, int32_t py);
    void PlaceScopes(int32_t px, int32_t py);
    void PlaceOptionBoxes(int32_t px, int32_t py);
    /** The scope's covered provinces marked on the map (1, or 17 where the mission cannot go). */
    void MarkCoveredProvinces(CUnit* unit);
    int32_t HandleFleetAndAirControls(CKVEvent* event, CUnit* unit, int32_t result);
    int32_t KeepEventsOverThePanel(CKVEvent* event, int32_t result);
};
