// The production page's convoy pop-ups: the list of the player's convoys with their ship buttons,
// the two-step choice of a new convoy's ports, and the detail window that switches cargo and
// deletes. They change the world only through the country's convoy requests.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "graphics/Visual.h"
#include "ui/ListBox.h"

class CButton;
class CConvoy;
class CConvoyEditWindow;
class CConvoyEndpointDialog;
class CConvoysWindow;
class CCountry;
class CProvinceGroupRow;
class CTextButton;

/** What carries a convoy from one convoy window to the next: the convoy the next edit window is
 *  built for, and the ordered convoy whose edit window opens once it exists. A client makes its new
 *  convoy only from the host's copy, under the host's id, so the ends are matched too. */
struct CConvoyHandOver {
    CObjectId current;
    CObjectId pending;
    int32_t pending_from = 0;
    int32_t pending_to = 0;
    /** How many of the player's convoys had those ends when it was ordered. */
    int32_t pending_seen = 0;
    bool HasPending() const { return pending_from != 0 || !pending.IsNull(); }
    void ClearPending()
    {
        pending = CObjectId();
        pending_from = pending_to = pending_seen = 0;
    }
};
extern CConvoyHandOver ConvoyHandOver;

/** The ship count of one button press: the pool or the convoy's ships, Shift (first) at most 5,
 *  Ctrl at most 10, else 1. */
int32_t ConvoyShipCount(float available, bool shift, bool ctrl);
/** The player's convoy the pending order became, or null. */
CConvoy* FindPendingConvoy(CCountry* player);
/** Whether the buttons may create a convoy of that kind (0 supply, 1 resource). */
bool CanCreateConvoy(CCountry* player, int32_t kind);
/** The rows' and the edit window's status text of a convoy. */
const char* ConvoyStatusText(const CConvoy* convoy, bool daily_only);

/** The four ship buttons of a convoy, shared by the rows and the edit window. */
struct CConvoyShipButtons {
    CConvoyShipButtons();
    ~CConvoyShipButtons();
    CConvoyShipButtons(const CConvoyShipButtons&) = delete;
    CConvoyShipButtons& operator=(const CConvoyShipButtons&) = delete;
    /** Enables, disables by the pools, the convoy and the upkeep setting, offers while result is 0,
     *  and posts the order of each completed click. */
    void Serve(CConvoy* convoy, CKVEvent* event, int32_t& result);

    CButton* add_escorts = nullptr;
    CButton* remove_escorts = nullptr;
    CButton* add_transports = nullptr;
    CButton* remove_transports = nullptr;
};

class CConvoyRow : public CListItem {
public:
    CConvoyRow(const CObjectId& convoyId, CConvoysWindow* owner);
    ~CConvoyRow() override;
    CConvoyRow(const CConvoyRow&) = delete;
    CConvoyRow& operator=(const CConvoyRow&) = delete;

    CConvoy* GetConvoy() const;
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 40; }
    int32_t GetWidth() const override { return 200; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;

    CObjectId convoy;
    CConvoyShipButtons ships;
    CVisual* escort_picture = nullptr;
    CVisual* transport_picture = nullptr;
    CConvoysWindow* window;
};

/** A port of the end-point dialog: the full province row of its province, which it draws and
 *  offers each event, with the port the dialog reads once the row is chosen. */
class CPortRow : public CListItem {
public:
    explicit CPortRow(uint32_t province);
    ~CPortRow() override;
    CPortRow(const CPortRow&) = delete;
    CPortRow& operator=(const CPortRow&) = delete;
    /** The province row's plate gets the event; the list box alone selects the row. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 24; }
    int32_t GetWidth() const override { return 224; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;

    uint32_t port;
    CProvinceGroupRow* row = nullptr;
};

class CConvoyEndpointDialog : public CVisual {
public:
    /** 0 supply convoy, 1 resource convoy. */
    explicit CConvoyEndpointDialog(int32_t convoyKind);
    ~CConvoyEndpointDialog() override;
    CConvoyEndpointDialog(const CConvoyEndpointDialog&) = delete;
    CConvoyEndpointDialog& operator=(const CConvoyEndpointDialog&) = delete;

    /** 1 cancelled, 2 the convoy ordered, 3 consumed, else the list's result. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltipText(int32_t px, int32_t py);
    void FillPortList();

    CListBox port_list;
    int32_t kind;
    int32_t stage = 0;
    uint32_t start_province = 0;
    uint32_t end_province = 0;
};

class CConvoyEditWindow : public CVisual {
public:
    /** For the hand-over's current convoy. */
    CConvoyEditWindow();
    ~CConvoyEditWindow() override;
    CConvoyEditWindow(const CConvoyEditWindow&) = delete;
    CConvoyEditWindow& operator=(const CConvoyEditWindow&) = delete;

    CConvoy* GetConvoy() const;
    /** 1 closed, deleted, clicked outside or the convoy gone; 3 consumed. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltipText(int32_t px, int32_t py);
    void RefreshCargoFigures();

    CObjectId convoy;
    /** Oil, rare materials, energy, metal, supplies. */
    CButton* cargo_boxes[5] = {};
    CConvoyShipButtons ships;
    CTextButton* delete_button = nullptr;
    CTextButton* close_button = nullptr;
    float shipped[5] = {};
    float available[5] = {};
    /** The full rows of the two ends, drawn only: they are never offered events. */
    CProvinceGroupRow* start_row = nullptr;
    CProvinceGroupRow* end_row = nullptr;
};

class CConvoysWindow : public CVisual {
public:
    CConvoysWindow();
    ~CConvoysWindow() override;
    CConvoysWindow(const CConvoysWindow&) = delete;
    CConvoysWindow& operator=(const CConvoysWindow&) = delete;

    /** 1 the owner deletes the window, 3 consumed, another non-zero value taken, 0 not handled. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltipText(int32_t px, int32_t py);
    const char* GetTooltipDescription(int32_t px, int32_t py);
    void RefillList();
    /** The convoy becomes current and a fresh edit window opens on it. */
    void OpenEditWindow(const CObjectId& convoyId);

    CListBox* convoy_list = nullptr;
    CTextButton* create_resource_button = nullptr;
    CTextButton* create_supply_button = nullptr;
    CTextButton* close_button = nullptr;
    CButton* auto_resource_box = nullptr;
    CButton* auto_supply_box = nullptr;
    CButton* auto_maintain_box = nullptr;
    CConvoyEditWindow* edit_window = nullptr;
    CConvoyEndpointDialog* endpoint_dialog = nullptr;
};
