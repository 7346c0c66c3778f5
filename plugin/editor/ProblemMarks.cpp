#include "ProblemMarks.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>
#include <vector>

#include "DocumentChecks.h"
#include "HostMessages.h"
#include "MibChecks.h"
#include "MibPathSettings.h"
#include "ModuleIndex.h"
#include "ViewMessages.h"

namespace {

constexpr UINT_PTR pauseTimer = 1;
/// Turns of drawing squiggles, and about how many messages to the view each may send.
constexpr UINT_PTR drawTimer = 2;
constexpr int drawingTurn = 12;
/// What the worker posts when a check is done.
constexpr UINT checkedMessage = WM_APP + 1;
/// How long typing must rest before the document is checked again.
constexpr DWORD pause = 500;
/// A new document or language is checked soon, once the host has shown and styled it.
constexpr DWORD soon = 300;
/// How long a command waits for the check in flight, and a closing editor for its thread.
constexpr DWORD commandWait = 5000;
constexpr DWORD closingWait = 5000;

/// The plug-ins' share of the indicators is 9 to 20; this one where the host hands none out.
constexpr int fallbackIndicator = 12;
constexpr WPARAM squiggle = 1;
constexpr COLORREF squiggleColour = RGB(0xE0, 0x20, 0x20);

const wchar_t windowClass[] = L"tintworks problem marks";

std::string ReadSmallFile(const std::wstring &path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char block[4096];
    DWORD got = 0;
    while (bytes.size() < (1u << 20) && ReadFile(file, block, sizeof(block), &got, nullptr) && got > 0)
        bytes.append(block, got);
    CloseHandle(file);
    return bytes;
}

}  // namespace

/// One check: the copy of a document's text and what it needs, its findings when done.
struct CheckJob : BackgroundJob {
    intptr_t buffer = 0;
    uint64_t version = 0;
    const LexerDescriptor *lexer = nullptr;
    std::string text;
    CheckContext context;
    // The module index on loan, or none yet; the worker makes or refreshes it.
    std::unique_ptr<mibdb::ModuleIndex> modules;
    std::string indexKey;
    std::vector<Finding> findings;

    void Run() override {
        try {
            if (std::string(lexer->name) == "Mib") {
                // The modules of the path are read once, and again when their files change.
                mibdb::MibPath path = CheckPath(context);
                std::string key;
                for (const std::filesystem::path &folder : path.Folders())
                    key += folder.u8string() + '\n';
                if (!modules || key != indexKey) {
                    modules = std::make_unique<mibdb::ModuleIndex>(std::move(path));
                    indexKey = key;
                } else {
                    modules->Refresh();
                }
                context.modules = modules.get();
            }
            findings = CheckDocument(*lexer, text, context);
        } catch (const std::exception &) {
            findings.clear();
        }
        text = std::string();
    }
};

ProblemMarks::ProblemMarks() = default;
ProblemMarks::~ProblemMarks() = default;

void ProblemMarks::Start(const EditorWindows &host, int command) {
    editor = host;
    commandId = command;
    if (!editor.main)
        return;
    SendMessageW(editor.main, hostSetMenuItemCheck, WPARAM(commandId), enabled ? TRUE : FALSE);
    int allocated = -1;
    // Releases without the allocation answer 0 to a message they do not know.
    if (SendMessageW(editor.main, hostAllocateIndicator, 1, reinterpret_cast<LPARAM>(&allocated)) &&
        allocated >= 0)
        indicator = allocated;
    else
        indicator = fallbackIndicator;
    for (HWND view : {editor.primary, editor.secondary}) {
        if (!view)
            continue;
        SendMessageW(view, view::IndicSetStyle, WPARAM(indicator), squiggle);
        SendMessageW(view, view::IndicSetFore, WPARAM(indicator), LPARAM(squiggleColour));
    }
    WNDCLASSW type = {};
    type.lpfnWndProc = WindowProcedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = windowClass;
    RegisterClassW(&type);
    window = CreateWindowExW(0, windowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance, this);
    Schedule(soon);
}

void ProblemMarks::Toggle() {
    enabled = !enabled;
    if (editor.main)
        SendMessageW(editor.main, hostSetMenuItemCheck, WPARAM(commandId), enabled ? TRUE : FALSE);
    if (enabled) {
        Schedule(soon);
        return;
    }
    if (pending && window)
        KillTimer(window, pauseTimer);
    pending = false;
    again = false;
    drawing.Stop();
    if (!marked.empty()) {
        for (HWND view : {editor.primary, editor.secondary})
            Clear(EditorView(view));
    }
    // The documents in neither view keep theirs until they show again.
    marked.erase(CurrentDocumentOf(editor).buffer);
    findings.clear();
    checkedBuffer = 0;
    if (checked)
        checked();
}

void ProblemMarks::Schedule(DWORD wait) {
    if (!enabled || !window)
        return;
    lastChange = GetTickCount();
    delay = wait;
    if (pending)
        return;
    if (SetTimer(window, pauseTimer, std::min(wait, pause), nullptr))
        pending = true;
}

void ProblemMarks::DocumentChanged() {
    version++;
    // Squiggles drawn before the checks were turned off go when their document shows again.
    if (!enabled && editor.main) {
        const intptr_t buffer = CurrentDocumentOf(editor).buffer;
        if (marked.erase(buffer))
            Clear(EditorView::Current(editor));
    }
    Schedule(soon);
}

void ProblemMarks::FilesChanged() {
    version++;
    Schedule(soon);
}

void ProblemMarks::TextChanged() {
    // Only a count, a tick and a flag on the typing path; the timer waits for the pause.
    version++;
    if (!enabled || !window)
        return;
    lastChange = GetTickCount();
    delay = pause;
    if (!pending && SetTimer(window, pauseTimer, pause, nullptr))
        pending = true;
}

std::vector<std::string> ProblemMarks::MibFolders() const {
    std::vector<wchar_t> folder(MAX_PATH + 1, L'\0');
    if (!editor.main ||
        !SendMessageW(editor.main, hostGetPluginsConfigDir, MAX_PATH,
                      reinterpret_cast<LPARAM>(folder.data())) ||
        !folder[0])
        return {};
    return ListedFolders(ReadSmallFile(std::wstring(folder.data()) + L"\\" + mibPathFileName));
}

void ProblemMarks::Clear(const EditorView &view) const {
    if (!view.Window() || indicator < 0)
        return;
    view.Send(view::SetIndicatorCurrent, WPARAM(indicator));
    view.Send(view::IndicatorClearRange, 0, view.Send(view::GetLength));
}

void ProblemMarks::Mark(const EditorView &view, intptr_t buffer) {
    // A document never marked is left alone: old releases restyle the links they find on a
    // repaint.
    if (findings.empty() && !marked.count(buffer))
        return;
    if (findings.empty())
        marked.erase(buffer);
    else
        marked.insert(buffer);
    drawing.Begin(view.Window(), indicator,
                  SquiggleDrawing::StretchesOf(findings, int32_t(view.Send(view::GetLength))));
    drawingVersion = version;
    Draw();
}

void ProblemMarks::Draw() {
    // What is left goes on in turns the editor's input comes before; an edit or another
    // document meanwhile leaves it to the next check.
    if (drawing.Active() && drawingVersion == version && drawing.Step(drawingTurn)) {
        if (window)
            KillTimer(window, drawTimer);
        return;
    }
    if (!drawing.Active() || drawingVersion != version) {
        drawing.Stop();
        if (window)
            KillTimer(window, drawTimer);
        return;
    }
    if (window)
        SetTimer(window, drawTimer, USER_TIMER_MINIMUM, nullptr);
}

void ProblemMarks::Show(intptr_t buffer, uint64_t of, std::vector<Finding> found) {
    const bool had = !findings.empty();
    findings = std::move(found);
    checkedBuffer = buffer;
    checkedVersion = of;
    Mark(EditorView::Current(editor), buffer);
    if ((had || !findings.empty()) && checked)
        checked();
}

std::unique_ptr<CheckJob> ProblemMarks::Prepare() {
    const CurrentDocument document = CurrentDocumentOf(editor);
    if (!document.lexer || !HasChecks(*document.lexer)) {
        // Another language: nothing of ours stays on its text.
        Show(document.buffer, version, {});
        return nullptr;
    }
    auto job = std::make_unique<CheckJob>();
    job->buffer = document.buffer;
    job->version = version;
    job->lexer = document.lexer;
    if (!FolderOf(document.path).empty())
        job->context.documentPath = Utf8(document.path);
    if (std::string(document.lexer->name) == "Mib") {
        job->context.mibPath = MibFolders();
        job->modules = std::move(modules);
        job->indexKey = std::move(indexKey);
    }
    job->text = EditorView::Current(editor).CopyOfText();
    return job;
}

bool ProblemMarks::Accept(CheckJob &job) {
    if (job.modules) {
        modules = std::move(job.modules);
        indexKey = std::move(job.indexKey);
    }
    // A document switched to or edited meanwhile has the findings of another text.
    if (!enabled || job.version != version || job.buffer != CurrentDocumentOf(editor).buffer)
        return false;
    Show(job.buffer, job.version, std::move(job.findings));
    return true;
}

void ProblemMarks::CheckNow() {
    if (pending && window)
        KillTimer(window, pauseTimer);
    pending = false;
    if (!enabled || !editor.main || indicator < 0)
        return;
    if (work.Busy()) {
        again = true;
        return;
    }
    again = false;
    if (std::unique_ptr<CheckJob> job = Prepare())
        work.Start(window, checkedMessage, std::move(job));
}

void ProblemMarks::Finished(std::unique_ptr<CheckJob> job) {
    const bool current = Accept(*job);
    // A stale check is followed by one of the text as it is now, unless a pause is still
    // awaited for it.
    if (enabled && !pending && (again || !current))
        CheckNow();
}

bool ProblemMarks::Fresh() const {
    return checkedVersion == version && checkedBuffer == CurrentDocumentOf(editor).buffer;
}

void ProblemMarks::Settle() {
    if (!enabled || !window || indicator < 0 || Fresh())
        return;
    if (work.Busy()) {
        std::unique_ptr<BackgroundJob> done = work.Wait(commandWait);
        if (!done)
            return;
        again = false;
        if (Accept(static_cast<CheckJob &>(*done)))
            return;
    }
    if (pending)
        KillTimer(window, pauseTimer);
    pending = false;
    if (std::unique_ptr<CheckJob> job = Prepare()) {
        job->Run();
        Accept(*job);
    }
}

std::string ProblemMarks::TipAt(int32_t position) const {
    std::string tip;
    for (const Finding &finding : findings) {
        if (position < finding.position || position >= finding.position + std::max(finding.length, 1))
            continue;
        tip += (tip.empty() ? "" : "\n") + std::string(SeverityName(finding.severity)) + ": " +
               finding.message + " [" + finding.name + "]";
    }
    return tip;
}

bool ProblemMarks::Dwell(HoverTips &tips, HWND view, int32_t position) {
    const EditorView current = EditorView::Current(editor);
    // A resting mouse waits for no check: until the next one lands there is no tip of ours.
    if (!enabled || position < 0 || view != current.Window() || !Fresh())
        return false;
    const std::string tip = TipAt(position);
    if (tip.empty())
        return false;
    tips.Show(current, position, tip);
    tips.ShownOnRest(view);
    return true;
}

void ProblemMarks::Go(HoverTips &tips, bool forward) {
    if (!enabled)
        return;
    Settle();
    if (findings.empty() || !Fresh())
        return;
    const EditorView view = EditorView::Current(editor);
    const int32_t caret = view.Caret();
    const Finding *target = nullptr;
    if (forward) {
        for (const Finding &finding : findings) {
            if (finding.position > caret) {
                target = &finding;
                break;
            }
        }
        if (!target)
            target = &findings.front();
    } else {
        for (auto finding = findings.rbegin(); finding != findings.rend(); ++finding) {
            if (finding->position < caret) {
                target = &*finding;
                break;
            }
        }
        if (!target)
            target = &findings.back();
    }
    view.GoTo(target->position);
    tips.Show(view, target->position, TipAt(target->position));
}

void ProblemMarks::Next(HoverTips &tips) {
    Go(tips, true);
}

void ProblemMarks::Previous(HoverTips &tips) {
    Go(tips, false);
}

void ProblemMarks::Close() {
    // The check in flight is waited for, or left to its thread: it touches nothing of ours.
    if (!work.Wait(closingWait))
        work.Abandon();
    if (window) {
        KillTimer(window, pauseTimer);
        DestroyWindow(window);
    }
    window = nullptr;
    pending = false;
    drawing.Stop();
    findings.clear();
    modules.reset();
}

std::string ProblemMarks::Summary() const {
    if (findings.empty())
        return std::string();
    size_t errors = 0;
    for (const Finding &finding : findings)
        errors += finding.severity == Severity::Error;
    const size_t warnings = findings.size() - errors;
    std::string text =
        std::to_string(findings.size()) + (findings.size() == 1 ? " problem: " : " problems: ");
    if (errors)
        text += std::to_string(errors) + (errors == 1 ? " error" : " errors");
    if (errors && warnings)
        text += ", ";
    if (warnings)
        text += std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
    return text;
}

int32_t ProblemMarks::FirstPosition() const {
    return findings.empty() ? -1 : findings.front().position;
}

LRESULT CALLBACK ProblemMarks::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const CREATESTRUCTW *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    ProblemMarks *self = reinterpret_cast<ProblemMarks *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == checkedMessage) {
        if (std::unique_ptr<BackgroundJob> done = self->work.Finished(wParam, lParam))
            self->Finished(std::unique_ptr<CheckJob>(static_cast<CheckJob *>(done.release())));
        return 0;
    }
    if (self && message == WM_TIMER && wParam == drawTimer) {
        self->Draw();
        return 0;
    }
    if (self && message == WM_TIMER && wParam == pauseTimer) {
        // A key typed meanwhile moves the check to a full pause after it.
        const DWORD waited = GetTickCount() - self->lastChange;
        if (waited >= self->delay)
            self->CheckNow();
        else
            SetTimer(window, pauseTimer, self->delay - waited, nullptr);
        return 0;
    }
    if (message == WM_DESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return DefWindowProcW(window, message, wParam, lParam);
}
