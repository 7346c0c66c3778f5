// Work on a copy of a document's text done on a thread of its own, so that reading a large
// document never holds up the editor, and handed back to the editor's thread by a message to
// one of its windows. One piece of work at a time.
#pragma once

#include <windows.h>

#include <memory>

/// What a worker does: Run on the worker's thread, everything else on the editor's. Run reads
/// and writes only the job's own members.
class BackgroundJob {
public:
    virtual ~BackgroundJob() = default;
    virtual void Run() = 0;

private:
    friend class BackgroundWork;
    HWND window = nullptr;
    UINT message = 0;
    HMODULE module = nullptr;  // held while the worker runs our code
    WPARAM ticket = 0;         // tells this job's message from that of one freed before
};

/// At most one job in flight. When a job is done the worker posts `message` to `window`; the
/// window's procedure hands its wParam and lParam to Finished.
class BackgroundWork {
public:
    BackgroundWork() = default;
    BackgroundWork(const BackgroundWork &) = delete;
    BackgroundWork &operator=(const BackgroundWork &) = delete;
    /// A job still in flight is abandoned: the destructor may run while the process ends.
    ~BackgroundWork();

    bool Busy() const { return job != nullptr; }

    /// Starts `next` when nothing is in flight (else false, and `next` is dropped). Without a
    /// thread the job is run here, and its message posted all the same.
    bool Start(HWND window, UINT message, std::unique_ptr<BackgroundJob> next);

    /// The job in flight when this is its message, its thread ended; null for any other.
    std::unique_ptr<BackgroundJob> Finished(WPARAM wParam, LPARAM lParam);

    /// Waits at most `milliseconds` for the job in flight: the job, or null when none was in
    /// flight or it is still running (then it stays in flight).
    std::unique_ptr<BackgroundJob> Wait(DWORD milliseconds);

    /// Leaves the job in flight to its thread, which keeps our module loaded until it ends; its
    /// message, should it still come, is of no job of ours. For an editor that closes.
    void Abandon();

private:
    static DWORD WINAPI Work(void *argument);

    BackgroundJob *job = nullptr;
    HANDLE worker = nullptr;
    WPARAM tickets = 0;
};
