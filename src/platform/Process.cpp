#include "platform/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

extern char** environ;

namespace plat {
namespace {
// Exit codes of children already reaped, kept so the code can be read more than once.
std::map<pid_t, uint32_t>& Finished()
{
    static std::map<pid_t, uint32_t> finished;
    return finished;
}
}  // namespace

ProcessHandle StartProcess(const std::string& program, const std::vector<std::string>& args)
{
    if (program.empty())
        return 0;
    std::vector<std::string> argvText;
    argvText.push_back(program);
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = program.find('/') == std::string::npos
                 ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                 : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        return 0;
    return pid;
}

bool GetProcessExitCode(ProcessHandle process, uint32_t* exitCode)
{
    if (process <= 0)
        return false;
    pid_t pid = static_cast<pid_t>(process);
    auto done = Finished().find(pid);
    if (done != Finished().end()) {
        *exitCode = done->second;
        return true;
    }
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r < 0)
        return false;
    if (r == 0) {
        *exitCode = kStillActive;
        return true;
    }
    uint32_t code = WIFEXITED(status) ? static_cast<uint32_t>(WEXITSTATUS(status))
                                      : 128u + static_cast<uint32_t>(WTERMSIG(status));
    Finished()[pid] = code;
    *exitCode = code;
    return true;
}

void SleepMs(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

std::string ComputerName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    std::string s = name;
    size_t dot = s.find('.');
    if (dot != std::string::npos)
        s.resize(dot);
    return s;
}

std::string TunablesWithLargePages(const char* tunables)
{
    static constexpr char kSwitch[] = "glibc.malloc.hugetlb";
    if (tunables && std::strstr(tunables, kSwitch))
        return {};
    std::string value = tunables && *tunables ? std::string(tunables) + ":" : std::string();
    return value + kSwitch + "=1";
}

void RestartWithLargePages(char** argv)
{
    // The world's records and units are many small blocks over hundreds of megabytes: with small
    // pages the walks of the page tables cost about a tenth of the computer's hour. The C library
    // reads this switch only from the environment at start.
    if (!argv || !argv[0])
        return;
    const char* before = std::getenv("GLIBC_TUNABLES");
    const std::string value = TunablesWithLargePages(before);
    if (value.empty())
        return;
    const std::string kept = before ? before : "";
    if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not started again: go on as we are, the environment as it was.
    if (before)
        setenv("GLIBC_TUNABLES", kept.c_str(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
}

}  // namespace plat
