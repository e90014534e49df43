#include "datadef_backgroundrelease.h"

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace KVX4DataDef {

namespace {

// Set when the worker is gone at exit; trivially destructible, so still readable after it.
std::atomic<bool> gWorkerClosed{false};

class Worker
{
public:
    Worker() : mThread([this] { run(); }) {}

    ~Worker()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStop = true;
        }
        mWake.notify_all();
        mThread.join();
        gWorkerClosed = true;
    }

    void add(std::shared_ptr<const void> object)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mQueue.push_back(std::move(object));
            ++mAdded;
        }
        mWake.notify_all();
    }

    void waitUntilDone()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        const std::uint64_t target = mAdded;
        mDoneChanged.wait(lock, [&] { return mDone >= target; });
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;) {
            mWake.wait(lock, [this] { return mStop || !mQueue.empty(); });
            if (mQueue.empty())
                return; // stopped, nothing left
            std::shared_ptr<const void> object = std::move(mQueue.front());
            mQueue.pop_front();
            lock.unlock();
            object.reset();
            lock.lock();
            ++mDone;
            mDoneChanged.notify_all();
        }
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDoneChanged;
    std::deque<std::shared_ptr<const void>> mQueue;
    std::uint64_t mAdded = 0;
    std::uint64_t mDone = 0;
    bool mStop = false;
    std::thread mThread; // last: started once the members above exist
};

Worker& worker()
{
    static Worker instance;
    return instance;
}

} // namespace

void BackgroundRelease::release(std::shared_ptr<const void> object)
{
    // Shared elsewhere, there is nothing to free; after exit has closed the worker, freed here.
    if (!object || object.use_count() > 1 || gWorkerClosed)
        return;
    worker().add(std::move(object));
}

void BackgroundRelease::waitUntilDone()
{
    if (!gWorkerClosed)
        worker().waitUntilDone();
}

} // namespace KVX4DataDef
