// The boxes that tell what a game is about and how it ended: eight text panes, the player's shield
// in both upper corners, the factions' pictures and points (end and resume boxes), one button. The
// scenario information box holds the clock until its button is clicked; the end-of-game box's
// button leaves the finished game; the resume box only closes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "ui/WindowBase.h"

class CListBox;
class CTextButton;
class CVisual;

class CInformationBox : public CWindowBase {
public:
    enum Kind { kScenarioBox, kEndBox, kResumeBox };
    CInformationBox(Kind boxKind, int32_t countryId);
    ~CInformationBox() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    /** Sizes and places the window, draws the shields and the panes onto its content and adds it
     *  to the window manager's list. */
    virtual void Layout();
    /** Lays the box out, then makes its button, centred 16 above the bottom, Enter its shortcut. */
    void AddButton();
    /** The joined text split at ';' into at most eight segments of at most 511 characters, each
     *  wrapped into its pane; the panes of `upper` (1-based) upper-cased first. */
    void FillPanes(const char* text, std::initializer_list<int32_t> upper);

    static constexpr int32_t kPaneCount = 8;
    static constexpr int32_t kSegmentSize = 512;
    static constexpr int32_t kWidth = 320;

    Kind kind;
    /** Axis, Allies, Comintern; made for the end and resume boxes. */
    CVisual* faction_pictures[3] = {};
    CVisual* shield = nullptr;
    /** The content's pixels after the panes were drawn (scenario and resume boxes). */
    std::vector<uint16_t> snapshot;
    int32_t list_top = 0;
    int32_t country_id = 0;
    int32_t winner_id = 0;
    CListBox* panes[kPaneCount] = {};
    CTextButton* button = nullptr;
    CListBox* faction_list = nullptr;
    /** The faction section is drawn (end box; resume box of a standard game). */
    bool shows_factions = false;
    /** The points of each faction, and whether it is shown (its alliance has members). */
    int32_t faction_points[3] = {};
    bool faction_shown[3] = {};

    /** The scenario's header names a mission scenario. */
    static bool IsMissionScenario();

protected:
    /** The button was clicked: what the box does before it closes. */
    virtual void OnButton() {}
    /** The end date less a day, as the top bar writes dates. */
    static void LastDayText(char* out, size_t size);
    /** Pane 7 of a mission scenario: its game-ending events, or "NO_END_POSSIBLE". */
    void ListEndingEvents();

private:
    void ComputeFactions();
    void TakeSnapshot();
    void RestoreSnapshot();
    void DrawFactions();
    int32_t PaneHeight(int32_t pane) const;
};

class CScenarioInfoBox : public CInformationBox {
public:
    explicit CScenarioInfoBox(int32_t countryId) : CInformationBox(kScenarioBox, countryId) {}
    /** "SCENARIOMISS_INFO" or "STANDARDGAME": header, first text, the optional ones, the last day. */
    void SetTexts(const char* key);

protected:
    /** 298 in single player; 299 (the local slot, 0) on the host locally, from a client to all. */
    void OnButton() override;
};

class CResumeBox : public CInformationBox {
public:
    explicit CResumeBox(int32_t countryId) : CInformationBox(kResumeBox, countryId) {}
    void SetTexts(const char* key);
};

class CGameEndBox : public CInformationBox {
public:
    CGameEndBox(int32_t countryId, int32_t winnerCountryId);
    /** "END_GOOD" for the player's own or an allied winner, else "END_BAD". */
    void SetTexts();
    /** The key SetTexts chose. */
    const char* ending = "";

protected:
    /** 79 with the winner's id: the game screen ends the game. */
    void OnButton() override;
};

/** The box a game that is not a tutorial opens with, once the world is built; false (no box)
 *  without a window manager or a player. */
bool OpenScenarioInfoBox();
