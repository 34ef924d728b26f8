#include "engine/core/Scheduler.h"

#include <algorithm>

namespace lantern {

namespace {
// Game time is a sum of 32-bit frame times; a wait that is due "now" must not slip a frame
// because the sum came out a hair short (25 frames of 0.02f add up to 0.49999999).
constexpr double kDueTolerance = 1e-6;
} // namespace

void WaitFrame::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->resumeNextFrame(h.promise().self);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->resumeAfter(h.promise().self, seconds);
}

Scheduler::~Scheduler() {
    for (auto& record : records_)
        if (record.coroutine)
            record.coroutine.destroy();
}

RoutineHandle Scheduler::allocate(Kind kind, void* owner, std::string name) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& record = records_[index];
    record.kind = kind;
    record.owner = owner;
    record.name = std::move(name);
    record.running = false;
    record.cancelled = false;
    record.repeatRate = -1.0f;
    record.wakeTicket = 0;
    auto [head, added] = perOwner_.try_emplace(owner, index);
    record.ownerPrev = kNoRecord;
    record.ownerNext = added ? kNoRecord : head->second;
    if (!added) {
        records_[head->second].ownerPrev = index;
        head->second = index;
    }
    ++live_;
    return {index, record.generation};
}

Scheduler::Record* Scheduler::lookup(RoutineHandle handle) {
    if (handle.index >= records_.size())
        return nullptr;
    Record& record = records_[handle.index];
    if (record.kind == Kind::Free || record.generation != handle.generation)
        return nullptr;
    return &record;
}

const Scheduler::Record* Scheduler::lookup(RoutineHandle handle) const {
    return const_cast<Scheduler*>(this)->lookup(handle);
}

void Scheduler::release(std::uint32_t index) {
    Record& record = records_[index];
    Routine::Handle coroutine = std::exchange(record.coroutine, {});
    if (record.ownerNext != kNoRecord)
        records_[record.ownerNext].ownerPrev = record.ownerPrev;
    if (record.ownerPrev != kNoRecord) {
        records_[record.ownerPrev].ownerNext = record.ownerNext;
    } else if (auto it = perOwner_.find(record.owner); it != perOwner_.end()) {
        if (record.ownerNext == kNoRecord)
            perOwner_.erase(it);
        else
            it->second = record.ownerNext;
    }
    record.ownerPrev = record.ownerNext = kNoRecord;
    record.kind = Kind::Free;
    record.owner = nullptr;
    record.name.clear();
    record.wakeTicket = 0;
    if (++record.generation == 0)
        record.generation = 1;
    free_.push_back(index);
    --live_;
    // Destroyed last: the routine's locals may call back into the scheduler.
    if (coroutine)
        coroutine.destroy();
}

void Scheduler::cancel(std::uint32_t index) {
    Record& record = records_[index];
    if (record.kind == Kind::Free)
        return;
    if (record.running) {
        record.cancelled = true; // the step in progress finishes, then the record goes
        return;
    }
    release(index);
}

void Scheduler::step(std::uint32_t index) {
    Routine::Handle coroutine = records_[index].coroutine;
    records_[index].running = true;
    coroutine.resume();
    // records_ may have grown during the step: index again, never keep a reference across it.
    Record& record = records_[index];
    record.running = false;
    if (record.cancelled || coroutine.done())
        release(index);
}

RoutineHandle Scheduler::start(void* owner, Routine routine, std::string name) {
    Routine::Handle coroutine = routine.release();
    if (!coroutine)
        return {};
    RoutineHandle handle = allocate(Kind::Routine, owner, std::move(name));
    records_[handle.index].coroutine = coroutine;
    coroutine.promise().scheduler = this;
    coroutine.promise().self = handle;
    step(handle.index);
    return lookup(handle) ? handle : RoutineHandle{};
}

void Scheduler::resumeNextFrame(RoutineHandle self) {
    Record* record = lookup(self);
    if (!record || record->cancelled)
        return;
    record->wakeTicket = nextTicket_++;
    frameWaits_.push_back({frame_, Wake{0.0, record->wakeTicket, self.index}});
}

void Scheduler::resumeAfter(RoutineHandle self, float seconds) {
    Record* record = lookup(self);
    if (!record || record->cancelled)
        return;
    record->wakeTicket = nextTicket_++;
    // A NaN wait would never come due and a negative one is due at once; both read as 0.
    const double wait = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    timed_.push_back(Wake{gameTime_ + wait, record->wakeTicket, self.index});
    std::push_heap(timed_.begin(), timed_.end(), Later{});
}

void Scheduler::stop(RoutineHandle handle) {
    if (Record* record = lookup(handle); record && record->kind == Kind::Routine)
        cancel(handle.index);
}

template <class Pred> void Scheduler::cancelWhere(void* owner, Pred pred) {
    auto it = perOwner_.find(owner);
    if (it == perOwner_.end())
        return;
    // Collected first: cancelling unlinks records from the owner's list. Generations too, since a
    // cancelled routine's locals may free and reuse a slot before its turn comes.
    std::vector<RoutineHandle> matches;
    for (std::uint32_t i = it->second; i != kNoRecord; i = records_[i].ownerNext)
        if (pred(records_[i]))
            matches.push_back({i, records_[i].generation});
    for (const RoutineHandle& match : matches)
        if (lookup(match))
            cancel(match.index);
}

void Scheduler::stop(void* owner, std::string_view name) {
    cancelWhere(owner, [&](const Record& r) {
        return r.kind == Kind::Routine && r.owner == owner && r.name == name;
    });
}

void Scheduler::stopRoutines(void* owner) {
    cancelWhere(owner, [&](const Record& r) { return r.kind == Kind::Routine && r.owner == owner; });
}

bool Scheduler::running(RoutineHandle handle) const {
    const Record* record = lookup(handle);
    return record && record->kind == Kind::Routine && !record->cancelled;
}

const std::string* Scheduler::runningName(RoutineHandle handle) const {
    return running(handle) ? &lookup(handle)->name : nullptr;
}

void Scheduler::invoke(void* owner, std::string operation, float delay, float repeatRate) {
    RoutineHandle handle = allocate(Kind::Call, owner, std::move(operation));
    Record& record = records_[handle.index];
    record.repeatRate = repeatRate;
    record.wakeTicket = nextTicket_++;
    const double wait = delay > 0.0f ? static_cast<double>(delay) : 0.0;
    timed_.push_back(Wake{gameTime_ + wait, record.wakeTicket, handle.index});
    std::push_heap(timed_.begin(), timed_.end(), Later{});
}

void Scheduler::cancelInvoke(void* owner, std::string_view operation) {
    cancelWhere(owner, [&](const Record& r) {
        return r.kind == Kind::Call && r.owner == owner && r.name == operation;
    });
}

void Scheduler::cancelInvokes(void* owner) {
    cancelWhere(owner, [&](const Record& r) { return r.kind == Kind::Call && r.owner == owner; });
}

bool Scheduler::invoking(void* owner, std::string_view operation) const {
    auto it = perOwner_.find(owner);
    if (it == perOwner_.end())
        return false;
    for (std::uint32_t i = it->second; i != kNoRecord; i = records_[i].ownerNext) {
        const Record& r = records_[i];
        if (r.kind == Kind::Call && r.name == operation && !r.cancelled)
            return true;
    }
    return false;
}

void Scheduler::ownerDestroyed(void* owner) {
    cancelWhere(owner, [&](const Record& r) { return r.owner == owner; });
}

void Scheduler::fire(std::uint32_t index, double due) {
    Record& record = records_[index];
    void* owner = record.owner;
    std::string operation = record.name;
    if (record.repeatRate >= 0.0f) {
        // Rescheduled before the call, so that the call may cancel itself. The next call is due a
        // rate after this one was due, not after the frame that ran it, so the rate does not drift.
        record.wakeTicket = nextTicket_++;
        timed_.push_back(Wake{due + record.repeatRate, record.wakeTicket, index});
        std::push_heap(timed_.begin(), timed_.end(), Later{});
    } else {
        release(index);
    }
    if (call_ && !call_(owner, operation)) {
        cancelInvoke(owner, operation);
    }
}

void Scheduler::runDue() {
    // Entries queued while this pass runs wait for a later frame, so a routine that waits
    // 0 seconds in a loop cannot spin the frame forever: the due ones are taken off first.
    const std::uint64_t passTicket = nextTicket_;
    dueNow_.clear();
    while (!timed_.empty() && timed_.front().due <= gameTime_ + kDueTolerance) {
        dueNow_.push_back(timed_.front());
        std::pop_heap(timed_.begin(), timed_.end(), Later{});
        timed_.pop_back();
    }

    frameWaitsNext_.clear();
    std::swap(frameWaits_, frameWaitsNext_);
    for (const auto& [requested, wake] : frameWaitsNext_) {
        if (requested >= frame_) {
            frameWaits_.push_back({requested, wake});
            continue;
        }
        if (wake.index < records_.size() && records_[wake.index].kind == Kind::Routine &&
            records_[wake.index].wakeTicket == wake.ticket)
            step(wake.index);
    }

    // Records, coroutine frames and owners of the entries a few ahead are fetched while this one
    // runs: with many pending they are cache misses, and taking them one at a time triples the cost.
    constexpr std::size_t kRecordsAhead = 8;
    constexpr std::size_t kFramesAhead = 4;
    const std::size_t count = dueNow_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kRecordsAhead < count && dueNow_[i + kRecordsAhead].index < records_.size())
            __builtin_prefetch(&records_[dueNow_[i + kRecordsAhead].index]);
        if (i + kFramesAhead < count && dueNow_[i + kFramesAhead].index < records_.size()) {
            const Record& ahead = records_[dueNow_[i + kFramesAhead].index];
            if (ahead.coroutine)
                __builtin_prefetch(ahead.coroutine.address());
            __builtin_prefetch(ahead.owner);
        }
        const Wake top = dueNow_[i];
        if (top.ticket >= passTicket || top.index >= records_.size())
            continue;
        Record& record = records_[top.index];
        if (record.kind == Kind::Free || record.wakeTicket != top.ticket)
            continue; // stale: the record was cancelled or rescheduled since
        if (record.kind == Kind::Routine)
            step(top.index);
        else
            fire(top.index, top.due);
    }
}

} // namespace lantern
