// The connection pages driven by raw input: the name, the way of finding a game, the address.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/TextDB.h"
#include "frontend/ConnectionScreens.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndScreen.h"
#include "frontend/UserConfig.h"
#include "net/NetworkInterface.h"
#include "platform/Window.h"
#include "ui/Button.h"
#include "ui/UiFixture.h"
#include "ui/input/EditBox.h"

namespace {
namespace fs = std::filesystem;

// Runs a whole CFrontEnd on made-up input events, with a settings object of its own in place of
// the shared one.
class ConnectionScreensTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        qvtest::UiTest::SetUp();
        fs::copy(fs::path(QV_DATA_DIR) / "config", "config", fs::copy_options::recursive);
        TextDB.LoadAll(0);
        // UserConfig is a global pointer. The old one is kept for TearDown, and config_ is filled
        // in before the front end is built.
        previous_ = UserConfig;
        config_.SetDefaults();
        config_.SetPlayerName("Old");
        UserConfig = &config_;
        frontEnd_ = std::make_unique<CFrontEnd>();
        // Saving is replaced by an empty function, so leaving a page changes config_ in memory and
        // no settings file.
        frontEnd_->saveSettings = [] {};
        FrontEnd = frontEnd_.get();
    }
    // The global pointer is cleared before the front end it points to is destroyed, and UserConfig
    // is put back before config_ goes away with the fixture.
    void TearDown() override
    {
        FrontEnd = nullptr;
        frontEnd_.reset();
        DeleteNetworkSession();
        UserConfig = previous_;
        CFrontEndScreen::ReleaseShadows();
        qvtest::UiTest::TearDown();
    }
    int32_t Send(std::unique_ptr<CInputEvent> e) { return frontEnd_->HandleEvent(e.get()); }
    void Key(int32_t code) { Send(Input(_CKVEVT_KEYUP_, 0, 0, code)); }
    // Moves to the button before pressing and releasing at the same point, 20 by 10 inside its
    // corner, so the button must be larger than that.
    void Click(const CButton* b)
    {
        Send(Input(_CKVEVT_MOUSEMOVE_, b->x + 20, b->y + 10));
        Send(Input(_CKVEVT_MOUSELBDOWN_, b->x + 20, b->y + 10));
        Send(Input(_CKVEVT_MOUSELBUP_, b->x + 20, b->y + 10));
    }
    // Five idle mouse moves let a newly opened page's countdown run out. Call it after a page
    // opens and before input that should take effect.
    void PassCountdown()
    {
        for (int i = 0; i < 5; ++i)
            Send(std::unique_ptr<CInputEvent>(Input(_CKVEVT_MOUSEMOVE_, 0, 0)));
    }
    CUserConfig config_;
    CUserConfig* previous_ = nullptr;
    std::unique_ptr<CFrontEnd> frontEnd_;
};

TEST_F(ConnectionScreensTest, TheNameIsStoredOnLeavingAndTheAddressPageNeedsAnAddressToJoin)
{
    frontEnd_->SwitchScreen(3);
    auto* connection = dynamic_cast<CConnectionScreen*>(frontEnd_->currentScreen);
    ASSERT_TRUE(connection);
    EXPECT_STREQ(connection->nameField->GetText(), "Old");
    PassCountdown();
    // The name field takes the keys first, its shortcuts too; at most 16 characters.
    connection->nameField->Clear();
    // 22 characters are typed; the field keeps the first 16, "Annemarie Schulz".
    for (const char* c = "Annemarie Schulze-Berg"; *c; ++c)
        Key(*c);
    EXPECT_EQ(std::strlen(connection->nameField->GetText()), 16u);
    // Still on page 3, so none of the letters acted as a shortcut.
    EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 3);
    Click(connection->tcpButton);
    ASSERT_EQ(frontEnd_->CurrentScreenNumber(), 5);
    // Read from the settings block, not from the field: leaving the page is what stored it.
    EXPECT_STREQ(reinterpret_cast<const char*>(config_.GetBlock() + kUserConfigNameOffset), "Annemarie Schulz");

    auto* tcp = dynamic_cast<CTcpIpGameScreen*>(frontEnd_->currentScreen);
    ASSERT_TRUE(tcp);
    PassCountdown();
    tcp->addressField->Clear();
    // The button's state is brought up to date while an event is handled, so a move is sent after
    // the field changes.
    Send(Input(_CKVEVT_MOUSEMOVE_, 0, 0));
    EXPECT_TRUE(tcp->joinButton->disabled);
    // The field comes after the buttons: their shortcuts act first, so the address is typed
    // with keys that are no shortcut.
    for (const char* c = "10.0.0.7"; *c; ++c)
        Key(*c);
    EXPECT_STREQ(tcp->addressField->GetText(), "10.0.0.7");
    Send(Input(_CKVEVT_MOUSEMOVE_, 0, 0));
    EXPECT_FALSE(tcp->joinButton->disabled);
    // Back keeps the typed address and returns to the name page.
    Click(tcp->backButton);
    EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(config_.GetBlock() + kUserConfigAddressOffset), "10.0.0.7");
}
}  // namespace
