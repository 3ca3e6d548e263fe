// The battle pages: page 11 lists the player's battles in five orders, page 3 shows one battle with
// its shields, balance, modifier icons and a row per division, and page 2 is page 3 for the battle
// of the first selected unit under a title. The pages keep the battle's id, never the battle.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/LinkedList.h"
#include "core/ObjectId.h"
#include "ui/ListBox.h"
#include "ui/SidebarWindow.h"

class CBattleProgressBar;
class CButton;
class CDivision;
class CProvinceGroupRow;
class CUnitList;
class CVisual;
class Combat;

/** One modifier icon: its picture in gfx\interface, the battle modifier whose flag shows it, and
 *  its tooltip key (the encirclement's depends on the sign of its constant). */
struct BattleModifierIcon {
    const char* picture;
    int32_t modifier;
    const char* tooltip;
};
inline constexpr int32_t kBattleModifierIconCount = 49;
const BattleModifierIcon* BattleModifierIcons();
/** The n-th shown icon's place: spread from x 128 both ways on y 280; from the eleventh on off-screen. */
void BattleModifierIconPlace(int32_t n, int32_t& x, int32_t& y);
/** The tooltip key of the icon row; the encirclement's by its constant. */
const char* BattleModifierTooltipKey(const BattleModifierIcon& icon, float encirclementModifier);

/** "%s: %s%.2f\n" of one modifier record: its key's text, "+" above 0, the value in percent. */
void FormatBattleModifierLine(int32_t modifier, float value, char* out, size_t size);
/** The fire-status frame of a ship: 0 out of range, 3 no target or cannot fire, 2 the target's
 *  owner at peace with its own, 1 firing. */
int32_t BattleFireStatusFrame(bool withinRange, bool hasTarget, bool canFire, bool targetAtPeace);

/** What an order of the combat list compares of a battle. */
struct CombatListKey {
    int32_t kind = 0;
    std::string province;
};
/** Where a battle found after the rows goes under the order 0..4: before the first row whose
 *  province name folds greater (0), or in the group of its kind at the front (1 land, 2 air,
 *  3 naval, 4 bombardments 4..6); the rows' count appends it. */
size_t CombatListInsertAt(const std::vector<CombatListKey>& rows, const CombatListKey& added, int32_t order);

class CBattleDivisionRow : public CListItem {
public:
    CBattleDivisionRow(CDivision* division, Combat* battle);
    ~CBattleDivisionRow() override;
    CBattleDivisionRow(const CBattleDivisionRow&) = delete;
    CBattleDivisionRow& operator=(const CBattleDivisionRow&) = delete;

    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 48; }
    int32_t GetWidth() const override { return 200; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;

    CDivision* GetDivision() const;
    Combat* GetBattle() const;
    /** The frame the last draw showed; -1 when it drew no fire status. */
    int32_t FireStatusShown() const { return fire_status_shown_; }

    CVisual* picture = nullptr;
    CVisual* fire_status = nullptr;
    CVisual* brigade_icon = nullptr;
    CButton* plate = nullptr;
    CVisual* org_bar = nullptr;
    CVisual* str_bar = nullptr;

private:
    int32_t FireStatus(const CDivision& d, const Combat& battle) const;
    CObjectId division_id_;
    CObjectId battle_id_;
    int32_t fire_status_shown_ = -1;
};

class CBattleDetailsWindow : public CSidebarWindow {
public:
    explicit CBattleDetailsWindow(CHumanCountry* owner);
    ~CBattleDetailsWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void Activate() override;
    void Refill() override;
    bool TakesClickAt(int32_t px, int32_t py) override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t, int32_t) override { return nullptr; }

    /** Null once the battle is gone. */
    Combat* GetBattle() const;
    void BuildModifierIcons(Combat& battle);
    void FillDivisionList(CListBox* list, CUnitList* units, bool attackers);
    /** The divisions a side lists: by priority, highest first; of a naval strike's attackers the carriers. */
    static std::vector<CDivision*> CollectDivisions(const Combat& battle, CUnitList* units, bool attackers);

    CProvinceGroupRow* province_row = nullptr;
    CObjectId battle_id;
    CBattleProgressBar* progress = nullptr;
    CVisual* illustration = nullptr;
    CVisual* unit_background = nullptr;
    CVisual* event_pictures[7] = {};
    CVisual* attacker_shield = nullptr;
    CVisual* defender_shield = nullptr;
    CListBox* attacker_list = nullptr;
    CListBox* defender_list = nullptr;
    CVisual* modifier_icons[kBattleModifierIconCount] = {};
    CVisual* event_background = nullptr;
    CButton* attacker_portrait = nullptr;
    CButton* defender_portrait = nullptr;
    struct ShownModifier {
        CVisual* icon;
        const char* tooltip;
        bool operator==(const ShownModifier& o) const { return icon == o.icon; }
    };
    CLinkedList<ShownModifier> shown_modifiers;
};

class CBattleSubWindow : public CBattleDetailsWindow {
public:
    explicit CBattleSubWindow(CHumanCountry* owner) : CBattleDetailsWindow(owner) {}
    void Activate() override;
};

class CCombatListWindow : public CSidebarWindow {
public:
    explicit CCombatListWindow(CHumanCountry* owner);
    ~CCombatListWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void Activate() override { Rebuild(); }
    bool TakesClickAt(int32_t px, int32_t py) override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    void Rebuild();
    /** The player's shown battles in province order, each province's in its list's order. */
    static std::vector<Combat*> ListedBattles();
    /** How often the rows were built; tests see a list that stays put. */
    int32_t rebuilds = 0;
    int32_t order = 0;
    CButton* order_buttons[5] = {};
    CListBox* list = nullptr;

private:
    void DeleteRetiredRows();
    std::vector<CListItem*> retired_;
};

/** Pages 2, 3 and 11 for the game screen. */
void RegisterBattlePages();
