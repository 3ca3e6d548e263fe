#include "platform/Thread.h"

#include <system_error>

namespace plat {

bool Thread::Start(std::function<void()> body)
{
    if (t.joinable())
        return false;
    try {
        t = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return false;  // no thread could be created
    }
    return true;
}

void Thread::Join()
{
    if (t.joinable() && t.get_id() != std::this_thread::get_id())
        t.join();
}

}  // namespace plat
