#include "BackgroundWork.h"

namespace {

/// Our own module, with a reference of its own, or null.
HMODULE HoldThisModule() {
    HMODULE module = nullptr;
    static const char anchor = 0;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&anchor), &module);
    return module;
}

void RunCaught(BackgroundJob &job) {
    try {
        job.Run();
    } catch (...) {
        // What the job got done is in its members; an exception must not end the editor.
    }
}

}  // namespace

DWORD WINAPI BackgroundWork::Work(void *argument) {
    BackgroundJob &job = *static_cast<BackgroundJob *>(argument);
    RunCaught(job);
    // Once posted, the job belongs to the editor's thread again: nothing of it is read after.
    const HMODULE module = job.module;
    PostMessageW(job.window, job.message, job.ticket, reinterpret_cast<LPARAM>(&job));
    if (module)
        FreeLibraryAndExitThread(module, 0);
    return 0;
}

BackgroundWork::~BackgroundWork() {
    // Under the loader's lock a thread must not be waited for: a finished one is cleaned up.
    Wait(0);
    Abandon();
}

bool BackgroundWork::Start(HWND window, UINT message, std::unique_ptr<BackgroundJob> next) {
    if (job || !next)
        return false;
    next->window = window;
    next->message = message;
    next->module = HoldThisModule();
    next->ticket = ++tickets;
    job = next.release();
    worker = CreateThread(nullptr, 0, Work, job, 0, nullptr);
    // On a busy machine the editor's thread comes first.
    if (worker)
        SetThreadPriority(worker, THREAD_PRIORITY_BELOW_NORMAL);
    if (!worker) {
        if (job->module)
            FreeLibrary(job->module);
        RunCaught(*job);
        PostMessageW(window, message, job->ticket, reinterpret_cast<LPARAM>(job));
    }
    return true;
}

std::unique_ptr<BackgroundJob> BackgroundWork::Finished(WPARAM wParam, LPARAM lParam) {
    if (!job || wParam != job->ticket || lParam != reinterpret_cast<LPARAM>(job))
        return nullptr;
    if (worker) {
        // It posted as its last act: the wait is for its ending.
        WaitForSingleObject(worker, INFINITE);
        CloseHandle(worker);
        worker = nullptr;
    }
    std::unique_ptr<BackgroundJob> done(job);
    job = nullptr;
    return done;
}

std::unique_ptr<BackgroundJob> BackgroundWork::Wait(DWORD milliseconds) {
    if (!job)
        return nullptr;
    if (worker) {
        if (WaitForSingleObject(worker, milliseconds) != WAIT_OBJECT_0)
            return nullptr;
        CloseHandle(worker);
        worker = nullptr;
    }
    // Its message may still be queued: it names no job of ours any more.
    std::unique_ptr<BackgroundJob> done(job);
    job = nullptr;
    return done;
}

void BackgroundWork::Abandon() {
    if (worker)
        CloseHandle(worker);
    worker = nullptr;
    job = nullptr;
}
