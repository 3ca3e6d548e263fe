// Threads and process-local mutexes.
#pragma once
#include <functional>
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
    bool IsStarted() const { return t.joinable(); }

private:
    std::thread t;
};

}  // namespace plat
