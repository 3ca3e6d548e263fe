/*
 * Wraps std::thread so that a join can time out, and builds a counting semaphore on a condition
 * variable. The started thread and its Thread object share one Done record: the thread sets it
 * once the body has returned, and JoinFor waits on it before joining.
 */
#include "platform/Thread.h"

#include <chrono>
#include <system_error>

namespace plat {

bool Thread::Start(std::function<void()> body)
{
    if (t.joinable())
        return false;
    auto done = std::make_shared<Done>();
    try {
        t = std::thread([done, body = std::move(body)] {
            body();
            std::lock_guard<std::mutex> lock(done->m);
            done->done = true;
            done->cv.notify_all();
        });
    } catch (const std::system_error&) {
        return false;  // no thread could be created
    }
    ended = std::move(done);
    return true;
}

bool Thread::JoinFor(uint32_t timeoutMs)
{
    if (!t.joinable())
        return true;
    // A thread cannot join itself, so a call from the body gets false at once instead of waiting
    // for its own end.
    if (t.get_id() == std::this_thread::get_id())
        return false;
    {
        std::unique_lock<std::mutex> lock(ended->m);
        if (!ended->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return ended->done; }))
            return false;
    }
    // The body is already over, so this waits only for the thread's last few steps.
    t.join();
    return true;
}

void Semaphore::Post()
{
    std::lock_guard<std::mutex> lock(m);
    ++count;
    cv.notify_one();
}

bool Semaphore::Wait(int32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m);
    auto ready = [&] { return count > 0; };
    if (timeoutMs < 0)
        cv.wait(lock, ready);
    else if (!cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
        return false;
    --count;
    return true;
}

int32_t Semaphore::Count()
{
    std::lock_guard<std::mutex> lock(m);
    return count;
}

void Thread::Join()
{
    if (t.joinable() && t.get_id() != std::this_thread::get_id())
        t.join();
}

}  // namespace plat
