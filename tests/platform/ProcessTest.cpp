/*
 * Real child processes are started and their exit codes polled through the handle, next to checks
 * of the host name and of the allocator settings string. Polling does not block, so the loops
 * sleep between queries and give up after ten seconds instead of hanging the run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/Process.h"

namespace {

TEST(Process, ExitCodeIsStillActiveWhileRunningThenTheChildsCode)
{
    plat::ProcessHandle p = plat::StartProcess("/bin/sh", {"-c", "sleep 0.2; exit 7"});
    ASSERT_NE(p, 0);
    uint32_t code = 0;
    ASSERT_TRUE(plat::GetProcessExitCode(p, &code));
    // The child sleeps 0.2 seconds first, so that this query finds it still running.
    EXPECT_EQ(code, plat::kStillActive);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (code == plat::kStillActive && std::chrono::steady_clock::now() < until) {
        plat::SleepMs(20);
        ASSERT_TRUE(plat::GetProcessExitCode(p, &code));
    }
    EXPECT_EQ(code, 7u);
    // The system hands out a child's exit status once, so the handle has to remember it for later
    // queries.
    ASSERT_TRUE(plat::GetProcessExitCode(p, &code));  // readable again
    EXPECT_EQ(code, 7u);
}

TEST(Process, AProgramThatCannotStartGivesNoHandle)
{
    uint32_t code = 0;
    EXPECT_EQ(plat::StartProcess("", {}), 0);
    plat::ProcessHandle p = plat::StartProcess("/nonexistent/player", {"a"});
    // posix_spawn may report the failed exec as an exit code of 127 instead.
    if (p != 0) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The query comes before the test of the condition because code still holds 0, which would
        // otherwise look like a finished child.
        do {
            ASSERT_TRUE(plat::GetProcessExitCode(p, &code));
            plat::SleepMs(5);
        } while (code == plat::kStillActive && std::chrono::steady_clock::now() < until);
        EXPECT_EQ(code, 127u);
    }
    EXPECT_FALSE(plat::GetProcessExitCode(0, &code));
}

TEST(Process, ComputerNameIsTheShortHostName)
{
    std::string name = plat::ComputerName();
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find('.'), std::string::npos);
}
TEST(Process, TheLargePagesSwitchJoinsTheOthersOnce)
{
    // An unset or empty string gives the switch alone, and other settings are kept in front of it
    // with a colon. An empty result means there is nothing to add.
    struct Case {
        const char* before;
        std::string after;
    };
    const Case cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.check=3", "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
        // Already named, whatever its value: no second start.
        {"glibc.malloc.hugetlb=0", ""},
        {"glibc.malloc.check=3:glibc.malloc.hugetlb=1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::TunablesWithLargePages(c.before), c.after) << (c.before ? c.before : "(unset)");
}

}  // namespace

