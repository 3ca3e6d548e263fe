// The network set-up pages over loopback: the host bans a picked player and that client sees the
// ban box; the host refuses a nation its file does not offer, telling the joiner why; a client lists
// the host's changed options; a chat line keeps the rows the reader sees.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/TextDB.h"
#include "country/CountryTags.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "frontend/FrontEndScreen.h"
#include "frontend/UserConfig.h"
#include "frontend/setup/NetSetupScreens.h"
#include "frontend/setup/ScenarioPlate.h"
#include "net/DirectPlaySession.h"
#include "platform/NetSession.h"
#include "scenario/ScenarioReader.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/UiFixture.h"

namespace {

// One machine: what its intake built waits here for its page.
class CPagesMachine : public CDirectPlaySession {
public:
    // Each machine gets its own peer on the shared fabric, so host and client can talk inside one
    // process. The connection is set up here, which leaves only hosting or joining to the fixture.
    explicit CPagesMachine(plat::LoopbackFabric& fabric) : CDirectPlaySession(plat::CreateLoopbackPeer(fabric))
    {
        EnumerateConnections();
        InitializeConnection(1, 0x10001, "127.0.0.1");
    }
    // Events are kept instead of being passed on, so a test decides when a page sees them and
    // which page it is. The vector owns them until they are taken.
    void Deliver(CKVEvent* event) override { received.push_back(event); }
    // Fetches what has arrived and hands over the whole batch. The swap leaves received empty, so
    // an event is given out once, and the caller must delete it.
    std::vector<CKVEvent*> TakeReceived()
    {
        ReceiveMessages();
        std::vector<CKVEvent*> taken;
        taken.swap(received);
        return taken;
    }
    std::vector<CKVEvent*> received;
};

// Host and client live in one process but share the globals DirectPlaySession and UserConfig.
// Before a page is built or handles an event, DirectPlaySession must point to that page's machine,
// or the page would act for the other side.
class NetSetupPagesTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        qvtest::UiTest::SetUp();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when it is loaded on the next line. The two FECLI texts join into lines such as
        // "Length set to 8 years".
        std::ofstream("pages.csv") << "BAN_HEADER;Banned;;;;;;;;;\nBAN_TEXT;The host banned you.;;;;;;;;;\n"
                                   << "FECLI_HOSTSET1;%s set;;;;;;;;;\nFECLI_HOSTSET2; to %s;;;;;;;;;\n"
                                   << "FEOPT_DIFFICULTY;Difficulty;;;;;;;;;\nFE_DIFFI3;Normal;;;;;;;;;\n"
                                   << "FEOPT_GAMESPEED;Speed;;;;;;;;;\nFEOPT_GAMESPEED7;Fastest;;;;;;;;;\n"
                                   << "FEOPT_ENDDATE;Length;;;;;;;;;\nFEOPT_8_YEARS;8 years;;;;;;;;;\n#EOF\n";
        TextDB.LoadTextFile("pages.csv", 0);
        config_.SetDefaults();
        config_.SetPlayerName("Host");
        UserConfig = &config_;
        fabric_ = plat::CreateLoopbackFabric();
        host_ = std::make_unique<CPagesMachine>(*fabric_);
        client_ = std::make_unique<CPagesMachine>(*fabric_);
        // The order matters: the session must be open before the client looks for it, and the
        // client joins entry 0 of what it found. The host refreshes its players last, so that the
        // guest is among them.
        ASSERT_TRUE(host_->HostSession("Host"));
        host_->ResetPlayers();
        client_->EnumerateSessions();
        ASSERT_EQ(client_->JoinSession("Guest", 0), 0);
        client_->ResetPlayers();
        host_->RefreshPlayers();
    }
    void TearDown() override
    {
        // A ban leaves its box open. When there is none the pointer is null and the delete does
        // nothing.
        delete OpenMessageBox;
        // Events still on their way are fetched and deleted while both machines exist. SetUp
        // builds the two before its first ASSERT, so neither is null even if that one fails.
        for (auto* machine : {host_.get(), client_.get()})
            for (CKVEvent* e : machine->TakeReceived())
                delete e;
        // Cleared before the machines are destroyed, as the global points to one of them.
        DirectPlaySession = nullptr;
        Scheduler.DeleteAll();
        client_.reset();
        host_.reset();
        UserConfig = nullptr;
        TextDB.Clear();
        qvtest::UiTest::TearDown();
    }
    /** The client page with its table filled from what the host sent so far. */
    std::unique_ptr<CClientSetupScreen> OpenClient()
    {
        // The global stays on the client when this returns, so a test that goes on with the host's
        // page has to switch it.
        DirectPlaySession = client_.get();
        auto page = std::make_unique<CClientSetupScreen>(nullptr);
        // Without this the page would swallow the first five of the events the host has already
        // sent.
        page->ignoreCount = 0;
        for (CKVEvent* e : client_->TakeReceived()) {
            page->HandleEvent(e);
            delete e;
        }
        return page;
    }
    template <class Page>
    int32_t Click(Page& page, int32_t x, int32_t y)
    {
        // The answer to the press is dropped; only the release decides what the click did.
        page.HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, x, y).get());
        return page.HandleEvent(Input(_CKVEVT_MOUSELBUP_, x, y).get());
    }
    static std::string Line(CListBox* list, CLinkedListNode<CListItem*>* node)
    {
        (void)list;
        return node ? static_cast<CTextListItem*>(node->value)->full_text : "";
    }
    CUserConfig config_;
    std::shared_ptr<plat::LoopbackFabric> fabric_;
    // Declared after the fabric, so they are destroyed before it even if TearDown does not reset
    // them.
    std::unique_ptr<CPagesMachine> host_, client_;
};

TEST_F(NetSetupPagesTest, TheHostBansAPickedClientWhoSeesTheBanBox)
{
    // The client learns its player number first.
    auto client = OpenClient();
    // A ban names the player by slot number, not by player id. The number must be above 0 here, so
    // that a ban without a real number could not pass for this one.
    const int32_t clientNumber = client_->FindSlot(client_->localPlayerId);
    ASSERT_GT(clientNumber, 0);

    DirectPlaySession = host_.get();
    CHostSetupScreen host(nullptr);
    host.ignoreCount = 0;
    host.RefreshPlayersList(true);
    host.HandleEvent(Tick().get());
    // The host's own row comes first and the guest's second; the picks below rely on that order.
    ASSERT_EQ(host.playersList->GetCount(), 2);
    CListItem* own = host.playersList->head->value;
    CListItem* guest = host.playersList->head->next->value;

    // Nothing picked, or the host's own row: the button stays off and a click sends nothing.
    EXPECT_NE(host.banButton->disabled, 0);
    Click(host, own->x + 5, own->y + 3);
    ASSERT_EQ(host.selectedPlayer, own);
    EXPECT_TRUE(own->IsMarked());
    Click(host, host.banButton->x + 10, host.banButton->y + 5);
    EXPECT_NE(host.banButton->disabled, 0);
    // The client's queue is emptied here, so a ban found further down can only come from the
    // second click.
    DirectPlaySession = client_.get();
    for (CKVEvent* e : client_->TakeReceived()) {
        EXPECT_NE(e->GetType(), _CKVEVT_KICKOUT_PLAYER_);
        delete e;
    }

    // The guest's row: the ban goes out with its number.
    DirectPlaySession = host_.get();
    Click(host, guest->x + 5, guest->y + 3);
    ASSERT_EQ(host.selectedPlayer, guest);
    EXPECT_FALSE(own->IsMarked());
    // The tick gives the page an event in which to switch the button on before it is clicked.
    host.HandleEvent(Tick().get());
    EXPECT_EQ(host.banButton->disabled, 0);
    Click(host, host.banButton->x + 10, host.banButton->y + 5);

    DirectPlaySession = client_.get();
    int32_t answer = 0;
    bool banned = false;
    for (CKVEvent* e : client_->TakeReceived()) {
        if (e->GetType() == _CKVEVT_KICKOUT_PLAYER_) {
            banned = true;
            // The fields of a message start at byte 14 of the event, and the banned player's
            // number is the first of them.
            EXPECT_EQ(e->GetI32(14), clientNumber);
            // The page handles the event without taking it over, so it is deleted below like the
            // others.
            answer = client->HandleEvent(e);
        }
        delete e;
    }
    ASSERT_TRUE(banned);
    // Answer 1 with goForward 0 means leaving the page backwards.
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(client->goForward, 0);
    ASSERT_NE(OpenMessageBox, nullptr);
    EXPECT_EQ(OpenMessageBox->text, "The host banned you.");
}

TEST_F(NetSetupPagesTest, ABanOfAnotherNumberLeavesTheClientInThePage)
{
    auto client = OpenClient();
    const int32_t own = client_->FindSlot(client_->localPlayerId);
    ASSERT_GT(own, 0);
    // The neighbouring number, 0 and the value with all bits set, which is -1 when read as signed,
    // must not match. With an own number of 1 the first one tried is 2.
    for (const uint32_t number : {uint32_t(own + 1), 0u, 0xFFFFFFFFu}) {
        CKVEvent18 ban(_CKVEVT_KICKOUT_PLAYER_, kSystemReceiver);
        ban.SetU32(14, number);
        // Answer 0 keeps the page open.
        EXPECT_EQ(client->HandleNetworkEvent(&ban), 0) << number;
    }
    EXPECT_EQ(OpenMessageBox, nullptr);
}

TEST_F(NetSetupPagesTest, AClientListsOnlyTheHostsChangedOptionsAsStored)
{
    auto client = OpenClient();
    config_.SetWord(kUserConfigDifficultyOffset, 4);
    config_.SetWord(kUserConfigGameSpeedOffset, 3);
    config_.SetWord(kUserConfigEndDateOffset, 0);
    // The host's options need an object of their own, because the client's page works on config_
    // through UserConfig.
    CUserConfig hostConfig;
    hostConfig.SetDefaults();
    // The whole option block is copied first, so the two sides differ only in the three words set
    // next, and exactly three lines are due.
    std::memcpy(hostConfig.GetBlock() + kUserConfigOptionsOffset, config_.GetBlock() + kUserConfigOptionsOffset,
                kUserConfigOptionsSize);
    // The text key counts from one: the stored 2 is listed through FE_DIFFI3 as "Normal".
    hostConfig.SetWord(kUserConfigDifficultyOffset, 2);
    hostConfig.SetWord(kUserConfigGameSpeedOffset, 9);  // past its table: stored and listed as the last
    hostConfig.SetWord(kUserConfigEndDateOffset, 2);
    auto options = [&] {
        auto event = std::make_unique<CCatalogueEvent>(APPSET_OPTIONS, kSystemReceiver);
        std::memcpy(event->data + 14, hostConfig.GetBlock() + kUserConfigOptionsOffset, kUserConfigOptionsSize);
        return event;
    };
    // The list may already hold lines from the joining, so only the growth is checked.
    const int32_t before = client->messageList->GetCount();
    client->HandleEvent(options().get());
    ASSERT_EQ(client->messageList->GetCount(), before + 3);
    // New lines go to the end, so walking back from the tail reads them in reverse: length, speed,
    // difficulty.
    auto* row = client->messageList->tail;
    EXPECT_EQ(Line(client->messageList, row), "Length set to 8 years");
    EXPECT_EQ(Line(client->messageList, row->prev), "Speed set to Fastest");
    EXPECT_EQ(Line(client->messageList, row->prev->prev), "Difficulty set to Normal");
    // The client keeps 7 while the host goes on sending 9. The repeat below lists nothing, so the
    // comparison has to use the clamped value; with the raw 9 the speed would be listed each time.
    EXPECT_EQ(config_.GetWord(kUserConfigGameSpeedOffset), 7);
    // The same options again: nothing changed, nothing listed.
    client->HandleEvent(options().get());
    EXPECT_EQ(client->messageList->GetCount(), before + 3);
}

TEST_F(NetSetupPagesTest, AChatLineKeepsTheFirstRowTheReaderSees)
{
    auto client = OpenClient();
    CListBox* chat = client->messageList;
    // Enough lines to overflow the list, which the check for rows below confirms. Without that
    // there would be nothing to scroll.
    for (int i = 0; i < 30; ++i) {
        CKVTextEvent line(("line " + std::to_string(i)).c_str(), 0xFFFFFFFFu, 0, 0);
        client->HandleNetworkEvent(&line);
    }
    ASSERT_TRUE(chat->HasRowsBelow());
    // Lines added at the end do not pull the view down with them.
    EXPECT_EQ(chat->first_visible, chat->head);
    chat->ScrollDown();
    chat->ScrollDown();
    auto* shown = chat->first_visible;
    // The view must have left the head, or the check below would hold even for a list that jumps
    // back to its top.
    ASSERT_NE(shown, chat->head);
    CKVTextEvent more("one more", 0xFFFFFFFFu, 0, 0);
    EXPECT_EQ(client->HandleNetworkEvent(&more), 3);
    EXPECT_EQ(chat->first_visible, shown);
    EXPECT_EQ(Line(chat, chat->tail), "one more");
}

TEST_F(NetSetupPagesTest, TheHostRefusesANationItsFileDoesNotOfferAndTellsTheJoinerWhy)
{
    // With sharing off, a nation the host already holds is refused as taken.
    config_.SetWord(kUserConfigSharedCountriesOffset, 0);
    auto client = OpenClient();
    const uint32_t guest = client_->localPlayerId;
    DirectPlaySession = host_.get();
    CHostSetupScreen host(nullptr);
    host.ignoreCount = 0;
    // The chosen file, written after the page listed the folder: its row is not needed.
    std::filesystem::create_directories("scenarios");
    // Three countries are in the game but two are offered, which separates the refusal of FRA from
    // that of ITA, which is not in the file at all.
    std::ofstream("scenarios/net.kvg") << "header = { selectable = { ENG GER } }\n"
                                       << "country = { tag = ENG }\ncountry = { tag = GER }\ncountry = { tag = FRA }\n";
    // As the page's list names it: the folder and the name without its extension.
    std::snprintf(host.gameFile, sizeof host.gameFile, "%s", "scenarios\\net");
    const int32_t eng = int32_t(GetCountryIdByTag("ENG"));
    const int32_t ger = int32_t(GetCountryIdByTag("GER"));
    host_->players[host_->FindSlot(host_->localPlayerId)].country = ger;
    struct Case {
        const char* what;
        int32_t asked;
        const char* why;  // null: taken
    };
    const Case cases[] = {
        {"offered", eng, nullptr},
        {"in the game, not offered", int32_t(GetCountryIdByTag("FRA")), "the scenario offers no player that country"},
        {"not in the game", int32_t(GetCountryIdByTag("ITA")), "the country is not in the game"},
        {"the host's", ger, "the country is taken"},
        {"9999", 9999, "no such country"},
        {"-5", -5, "no such country"},
        {"watching", -2, nullptr},
    };
    // The cases build on each other: the guest holds ENG after the first, keeps it through the
    // five refusals, and gives it up only when it asks to watch with -2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirectPlaySession = host_.get();
        const int32_t before = host_->players[host_->FindSlot(guest)].country;
        CCatalogueEvent ask(APPMSG_COUNTRY, kSystemReceiver);
        // The request carries the asking player's id, not the slot number a ban uses, and then the
        // wanted country at byte 18.
        ask.SetU32(14, guest);
        ask.SetI32(18, c.asked);
        // The answer is 3 for a refusal too; the outcome shows only in the player table and in
        // what is sent back.
        EXPECT_EQ(host.HandleNetworkEvent(&ask), 3);
        EXPECT_EQ(host_->players[host_->FindSlot(guest)].country, c.why ? before : c.asked);
        // The joiner reads the reason and gets the host's word on its nation.
        DirectPlaySession = client_.get();
        bool told = false, answered = false;
        for (CKVEvent* e : client_->TakeReceived()) {
            if (e->GetType() == APPMSG_CHATSTRING && c.why) {
                // The text of a chat message starts 28 bytes into its data and ends with a zero
                // byte.
                const std::string text(reinterpret_cast<const char*>(e->data) + 28);
                told = told || text == c.why;
            }
            // The country message comes back whether the request was taken or refused, so the
            // joiner's page ends up with the nation the host has on record.
            answered = answered || (e->GetType() == APPMSG_COUNTRY && e->GetU32(14) == guest);
            client->HandleEvent(e);
            delete e;
        }
        EXPECT_EQ(told, c.why != nullptr);
        EXPECT_TRUE(answered);
    }
}

}  // namespace

namespace {

// The sample scenario picked by a click on the host's list: a joiner's nation of it is taken, a
// file that cannot be read still refuses it.
TEST_F(NetSetupPagesTest, TheHostTakesAJoinersNationOfTheScenarioItsListChose)
{
    // Copied before the host's page is built, because the page lists the folder at that time and
    // the click below needs a row to hit.
    std::filesystem::copy(std::filesystem::path(QV_DATA_DIR) / "scenarios", "scenarios",
                          std::filesystem::copy_options::recursive);
    auto client = OpenClient();
    const uint32_t guest = client_->localPlayerId;
    DirectPlaySession = host_.get();
    CHostSetupScreen host(nullptr);
    host.ignoreCount = 0;
    Click(host, 130, 130);
    ASSERT_STREQ(host.gameFile, "scenarios\\sample");
    const int32_t u02 = int32_t(GetCountryIdByTag("U02"));
    ASSERT_NE(u02, 0);
    // Sends one request to the host's page and returns the nation the host then has on record for
    // the guest. The client's replies are thrown away so that they do not pile up between
    // requests.
    auto ask = [&](int32_t wanted) {
        CCatalogueEvent event(APPMSG_COUNTRY, kSystemReceiver);
        event.SetU32(14, guest);
        event.SetI32(18, wanted);
        EXPECT_EQ(host.HandleNetworkEvent(&event), 3);
        for (CKVEvent* e : client_->TakeReceived())
            delete e;
        return host_->players[host_->FindSlot(guest)].country;
    };
    EXPECT_EQ(ask(u02), u02);
    // The same game file cut inside a block: its countries cannot be read, the choice stays.
    std::ofstream("scenarios/cut.kvg") << "header = { selectable = { U02 }\ncountry = { tag = U02\n";
    std::snprintf(host.gameFile, sizeof host.gameFile, "%s", "scenarios\\cut");
    // Giving the nation back works even with a file that cannot be read. It is also needed for the
    // next check: with U02 still held, a refusal would look the same as a success.
    EXPECT_EQ(ask(-1), -1);
    EXPECT_EQ(ask(u02), -1);
}

}  // namespace
