#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lantern {

// Frame routines and delayed calls of components. Pending entries wait in a queue ordered by
// due time, so a frame costs O(due + log pending), not a scan of everything pending.
//
// Owners are opaque pointers (components); the scene layer tells the scheduler when an owner is
// deactivated (routines stop) or destroyed (routines and delayed calls stop).
class Scheduler {
public:
    using Call = std::function<bool(void* owner, std::string_view operation)>;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // How delayed calls reach their owner's operation by name; returns false if there is none.
    void setCallHandler(Call call) { call_ = std::move(call); }

    // The clock the scheduler runs on: game time in seconds and the frame number.
    void setClock(double gameTime, std::int64_t frame) {
        gameTime_ = gameTime;
        frame_ = frame;
    }
    double gameTime() const { return gameTime_; }

    // Runs the first step at once; the handle is invalid if the routine ended in that step.
    RoutineHandle start(void* owner, Routine routine, std::string name = {});
    void stop(RoutineHandle handle);
    void stop(void* owner, std::string_view name);
    void stopRoutines(void* owner);
    bool running(RoutineHandle handle) const;
    // The name a running routine was started with; null once it has ended or been stopped.
    const std::string* runningName(RoutineHandle handle) const;

    // repeatRate < 0: once. A repeat rate of 0 repeats every frame.
    void invoke(void* owner, std::string operation, float delay, float repeatRate = -1.0f);
    void cancelInvoke(void* owner, std::string_view operation);
    void cancelInvokes(void* owner);
    bool invoking(void* owner, std::string_view operation) const;

    // Routines and delayed calls end with their owner.
    void ownerDestroyed(void* owner);

    // Resumes every routine and runs every call that is due now, in due order.
    void runDue();

    std::size_t pendingCount() const { return live_; }

    // Used by the awaitables.
    void resumeNextFrame(RoutineHandle self);
    void resumeAfter(RoutineHandle self, float seconds);

private:
    enum class Kind : std::uint8_t { Free, Routine, Call };
    struct Record {
        Kind kind = Kind::Free;
        bool running = false;   // inside its own step right now
        bool cancelled = false; // stopped while running; freed once the step returns
        std::uint32_t generation = 1;
        void* owner = nullptr;
        std::string name; // routine name, or the operation of a delayed call
        Routine::Handle coroutine;
        float repeatRate = -1.0f;
        std::uint64_t wakeTicket = 0;        // ticket of the queue entry that is current for it
        std::uint32_t ownerPrev = kNoRecord; // the owner's records form a list, so that stopping
        std::uint32_t ownerNext = kNoRecord; // them visits theirs alone
    };
    static constexpr std::uint32_t kNoRecord = 0xffffffffu;
    struct Wake {
        double due;           // game time; frame waits use -frame-1 in frameWaits_
        std::uint64_t ticket; // tie-break in scheduling order, and stale-entry detection
        std::uint32_t index;
    };
    struct Later {
        bool operator()(const Wake& a, const Wake& b) const {
            return a.due != b.due ? a.due > b.due : a.ticket > b.ticket;
        }
    };

    RoutineHandle allocate(Kind kind, void* owner, std::string name);
    Record* lookup(RoutineHandle handle);
    const Record* lookup(RoutineHandle handle) const;
    void release(std::uint32_t index);
    void cancel(std::uint32_t index);
    void step(std::uint32_t index);
    void fire(std::uint32_t index, double due);
    template <class Pred> void cancelWhere(void* owner, Pred pred);

    Call call_;
    double gameTime_ = 0.0;
    std::int64_t frame_ = 0;
    std::vector<Record> records_;
    std::vector<std::uint32_t> free_;
    std::vector<Wake> timed_;                                   // binary heap, earliest first
    std::vector<Wake> dueNow_;                                  // taken off the queue at the start of a pass
    std::vector<std::pair<std::int64_t, Wake>> frameWaits_;     // (frame it was requested in, entry)
    std::vector<std::pair<std::int64_t, Wake>> frameWaitsNext_; // swap buffer, so no allocation per frame
    std::unordered_map<void*, std::uint32_t> perOwner_;         // first record of each owner: most have none
    std::uint64_t nextTicket_ = 1;
    std::size_t live_ = 0;
};

} // namespace lantern
