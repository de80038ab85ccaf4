#include "executive/actions/Action.h"
#include "executive/actions/ActionServices.h"

#include <atomic>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VELMORA_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define VELMORA_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define VELMORA_POISON(block, size) ((void)(block), (void)(size))
#define VELMORA_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace VelmoraGeneric {
namespace {

// Freed action blocks kept for reuse: one stack for the whole process (copies are made on reader
// threads and often destroyed on the runner), guarded by a spin lock held for a few
// instructions. Constant-initialised and never destroyed, so it serves at any time, static
// destruction included. Kept blocks stay reachable from the stack, so none shows as leaked, and
// under the address sanitizer they are poisoned, so a use after destruction is still caught.
class BlockPool {
public:
    static constexpr std::size_t kBlockSize = Action::kPooledSize;
    static constexpr std::size_t kLimit = 256;

    void* take()
    {
        lock();
        void* block = count_ > 0 ? blocks_[--count_] : nullptr;
        unlock();
        if (!block)
            return ::operator new(kBlockSize);
        VELMORA_UNPOISON(block, kBlockSize);
        return block;
    }

    void give(void* block) noexcept
    {
        VELMORA_POISON(block, kBlockSize);
        lock();
        const bool kept = count_ < kLimit;
        if (kept)
            blocks_[count_++] = block;
        unlock();
        if (!kept) {
            VELMORA_UNPOISON(block, kBlockSize);
            ::operator delete(block);
        }
    }

private:
    void lock() noexcept
    {
        while (busy_.test_and_set(std::memory_order_acquire))
            busy_.wait(true, std::memory_order_relaxed);
    }
    void unlock() noexcept
    {
        busy_.clear(std::memory_order_release);
        busy_.notify_one();
    }

    std::atomic_flag busy_;
    void* blocks_[kLimit] = {};
    std::size_t count_ = 0;
};

constinit BlockPool pool;

} // namespace

void* Action::operator new(std::size_t size)
{
    return size <= BlockPool::kBlockSize ? pool.take() : ::operator new(size);
}

void Action::operator delete(void* block, std::size_t size) noexcept
{
    if (size <= BlockPool::kBlockSize)
        pool.give(block);
    else
        ::operator delete(block);
}

Action::Action(const Action& other)
    : repeatCount_(other.repeatCount_),
      startDelay_(other.startDelay_),
      repeatDelay_(other.repeatDelay_),
      runCount_(other.runCount_),
      pressed_(other.pressed_),
      nextDueTime_(other.nextDueTime_),
      stopped_(other.isStopped())
{
}

std::unique_ptr<Action> Action::releaseCopy() const
{
    std::unique_ptr<Action> copy = clone();
    copy->pressed_ = false;
    copy->setRepeat(1, 0, 0);
    return copy;
}

void Action::run(ActionDevice& device, ActionServices& services)
{
    beforeExecute(device, services);
    ++runCount_;
    execute(device, services);
}

bool Action::finish()
{
    stopped_.store(true, std::memory_order_relaxed);
    return false;
}

bool Action::burst(ActionDevice& device, ActionServices& services)
{
    for (std::uint32_t i = 0; i < kBurstRuns && !isStopped() && runsRemain(); ++i)
        run(device, services);
    return runsRemain() ? true : finish();
}

bool Action::step(ActionDevice& device, ActionServices& services)
{
    if (isStopped())
        return false;

    if (nextDueTime_ == 0) {
        if (startDelay_ > 0) {
            nextDueTime_ = actionTimeMs(services.clock) + static_cast<std::uint32_t>(startDelay_);
            return true;
        }
        run(device, services);
        if (!runsRemain())
            return finish();
        if (repeatDelay_ != 0) {
            nextDueTime_ = actionTimeMs(services.clock) + repeatDelay_;
            return true;
        }
        return burst(device, services);
    }

    const std::uint64_t now = actionTimeMs(services.clock);
    if (now < nextDueTime_)
        return true;
    if (repeatDelay_ != 0) {
        nextDueTime_ = now + repeatDelay_;
        run(device, services);
        return runsRemain() ? true : finish();
    }
    if (!runsRemain())
        return finish();
    return burst(device, services);
}

} // namespace VelmoraGeneric
