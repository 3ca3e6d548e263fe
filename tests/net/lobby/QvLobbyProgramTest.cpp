// The qvlobby program: started on a free loopback port, it lists its channels and stops on SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/lobby/LobbyFraming.h"
#include "platform/NetSession.h"
#include "platform/Process.h"
#include "platform/StreamSocket.h"

TEST(QvLobbyProgramTest, ListsItsChannelsOnAFreePort)
{
    plat::SetNetLoopbackOnly(true);
    uint16_t port = 0;
    {
        // Finds a free port by letting the system pick one. The block ends the probe before the
        // program starts, because the port must be free again for the program to listen on it.
        plat::StreamSocket probe;
        ASSERT_TRUE(probe.Listen("127.0.0.1", 0));
        port = probe.LocalPort();
    }
    plat::ProcessHandle child = plat::StartProcess(
        QV_BINARY_DIR "/qvlobby",
        {"--port", std::to_string(port), "--channel", "Europe", "--channel", "Pacific", "--seconds", "60"});
    ASSERT_NE(child, 0);
    std::vector<std::string> names;
    int result = 1;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The program may not be listening yet, so a failed request is repeated every 20 ms for up to
    // 10 s.
    while (result != 0 && std::chrono::steady_clock::now() < until) {
        // Cleared before each attempt, so names from a failed one can't add to the list.
        names.clear();
        result = lobby::RequestChannelList("127.0.0.1", port, "Quorvane", names);
        if (result != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(names, (std::vector<std::string>{"Europe", "Pacific"}));
    lobby::ChannelInfo info = lobby::RequestChannelServer("127.0.0.1", port, "Quorvane", "Pacific");
    EXPECT_EQ(info.status, 0u);
    EXPECT_NE(info.port, 0u);
    kill(pid_t(child), SIGTERM);
    uint32_t code = plat::kStillActive;
    until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (plat::GetProcessExitCode(child, &code) && code == plat::kStillActive &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // 0 means that the program ended by itself after the signal. If it is still running at the
    // deadline, `code` remains kStillActive and the check fails.
    EXPECT_EQ(code, 0u);
}
