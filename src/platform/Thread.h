// Threads and process-local mutexes.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace plat {

/** A process-local mutex; the names of the Win32 originals are kept only as comments at the users. */
class Mutex {
public:
    void Lock() { m.lock(); }
    void Unlock() { m.unlock(); }
    bool TryLock() { return m.try_lock(); }
    // The standard names too, so a std::condition_variable_any can wait on it.
    void lock() { m.lock(); }
    void unlock() { m.unlock(); }

private:
    std::mutex m;
};

/** A mutex its holder may take again; the lobby screen's locks nest. */
class RecursiveMutex {
public:
    void Lock() { m.lock(); }
    void Unlock() { m.unlock(); }
    bool TryLock() { return m.try_lock(); }
    void lock() { m.lock(); }
    void unlock() { m.unlock(); }
    bool try_lock() { return m.try_lock(); }

private:
    std::recursive_mutex m;
};

/** A counting semaphore whose waits may time out. */
class Semaphore {
public:
    static constexpr int32_t kForever = -1;
    explicit Semaphore(int32_t initial = 0) : count(initial) {}
    void Post();
    /** Takes one unit; false when `timeoutMs` passed without one (0 only looks). */
    bool Wait(int32_t timeoutMs = kForever);
    int32_t Count();

private:
    std::mutex m;
    std::condition_variable cv;
    int32_t count;
};

/** Holds a mutex for a scope, released on every way out. */
class MutexLock {
public:
    explicit MutexLock(Mutex& mutex) : held(mutex) { held.Lock(); }
    ~MutexLock() { held.Unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex& held;
};

/** A joinable thread; Join waits for it, the destructor joins one still running. */
class Thread {
public:
    Thread() = default;
    ~Thread() { Join(); }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    bool Start(std::function<void()> body);
    void Join();
    /** Waits at most `timeoutMs` for the body to end; true when it ended (and the thread is joined)
     *  or none was started. */
    bool JoinFor(uint32_t timeoutMs);
    bool IsStarted() const { return t.joinable(); }

private:
    struct Done {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    };
    std::thread t;
    std::shared_ptr<Done> ended;
};

}  // namespace plat
