/*
 * Draws a document's outline as a tree in a docked window and keeps it in step with the text.
 * Changes raise a generation count and lead to a rebuild, at once or after a pause timer; the rows
 * are then worked out directly or by one background job, whose result counts only if generation
 * and buffer still match. Drawing compares the new rows with those on screen and touches only the
 * tree items that differ. `rows` and `items` run in parallel, one tree item for each row, and
 * picking a row relies on that.
 */
#include "OutlinePanel.h"

#include <commctrl.h>

#include <cstdint>

#include "HostInterface.h"
#include "HostMessages.h"

namespace {

const wchar_t panelClass[] = L"tintworksOutlinePanel";
const wchar_t panelName[] = L"Outline";
const wchar_t moduleName[] = L"tintworks.dll";

constexpr UINT_PTR pauseTimer = 1;
/// What a worker posts to the panel when its rows are ready.
constexpr UINT rowsReady = WM_APP + 1;
/// How long typing must rest before the outline is drawn again, in milliseconds.
constexpr DWORD pause = 400;

// Finds the module that holds this very function, which in a DLL is not the one
// GetModuleHandleW(nullptr) gives. The reference count is left alone, so there is nothing to free.
HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

}  // namespace

/// The rows of one document's text, worked out away from the editor's thread.
struct OutlineJob : BackgroundJob {
    // Generation and buffer are noted when the job starts; Finished compares them with the panel's
    // to tell whether the rows still fit.
    uint64_t generation = 0;
    intptr_t buffer = 0;
    const LexerDescriptor *lexer = nullptr;
    std::string text;
    std::vector<OutlineRow> rows;

    void Run() override {
        rows = DocumentKnowledge::RowsOfText(*lexer, text);
        // The copy of the text is of no use once the rows exist; its memory goes here and not when
        // the panel takes the job.
        text = std::string();
    }
};

// Makes the window, its tree and the docking entry once; later calls return at once. It reads
// `editor` and `commandIndex`, so Toggle sets both first.
bool OutlinePanel::Create() {
    if (panel)
        return true;
    const HINSTANCE module = ThisModule();
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = PanelProcedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpszClassName = panelClass;
    // A second registration (the class outlives a panel) fails harmlessly.
    RegisterClassW(&windowClass);
    // `this` travels as the creation parameter; PanelProcedure stores it when WM_NCCREATE arrives.
    panel = CreateWindowExW(0, panelClass, panelName, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 200, 400, editor.main,
                            nullptr, module, this);
    if (!panel)
        return false;
    tree = CreateWindowExW(0, WC_TREEVIEWW, L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                               TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                           0, 0, 200, 400, panel, nullptr, module, nullptr);
    if (!tree) {
        // Without a tree the panel goes too: a `panel` left set would make the next call report
        // success with nothing to draw in.
        DestroyWindow(panel);
        panel = nullptr;
        return false;
    }
    // Static, so that the structure stays valid after this call returns.
    static DockingPanelData data = {};
    data.client = panel;
    data.name = panelName;
    data.commandIndex = commandIndex;
    data.mask = dockingRight;
    data.previousContainer = -1;
    data.moduleName = moduleName;
    SendMessageW(editor.main, hostRegisterPanel, 0, reinterpret_cast<LPARAM>(&data));
    return true;
}

void OutlinePanel::Toggle(const EditorWindows &host, DocumentKnowledge &known, int commandIndex,
                          int command) {
    editor = host;
    knowledge = &known;
    commandId = command;
    if (!editor.main)
        return;
    if (shown) {
        SendMessageW(editor.main, hostHidePanel, 0, reinterpret_cast<LPARAM>(panel));
        SetShown(false);
        return;
    }
    this->commandIndex = commandIndex;
    if (!Create())
        return;
    SendMessageW(editor.main, hostShowPanel, 0, reinterpret_cast<LPARAM>(panel));
    // Shown must be set before Rebuild: rows that a worker finishes are drawn only while it is.
    SetShown(true);
    Colour();
    Rebuild();
}

void OutlinePanel::SetShown(bool now) {
    shown = now;
    // A hidden panel needs no rebuild, so a waiting pause is called off; showing it again rebuilds
    // anyway.
    if (!shown && pending) {
        KillTimer(panel, pauseTimer);
        pending = false;
    }
    SendMessageW(editor.main, hostSetMenuItemCheck, WPARAM(commandId), now ? TRUE : FALSE);
}

void OutlinePanel::DocumentChanged() {
    // Counted even while hidden, so that a job still running for the previous document is
    // recognised as stale.
    generation++;
    if (shown)
        Rebuild();
}

void OutlinePanel::TextChanged() {
    if (!shown)
        return;
    generation++;
    // Only a tick and a flag on the typing path; the timer checks for the pause.
    lastChange = GetTickCount();
    // One timer serves a whole burst of typing: later keys only move `lastChange`.
    if (!pending && SetTimer(panel, pauseTimer, pause, nullptr))
        pending = true;
}

void OutlinePanel::ProblemsChanged(std::string summary, int32_t firstPosition) {
    // The position is compared too: the same summary may now lead to another place, and its row
    // must follow.
    if (summary == problems && firstPosition == problemPosition)
        return;
    problems = std::move(summary);
    problemPosition = firstPosition;
    if (shown)
        Rebuild();
}

void OutlinePanel::ThemeChanged() {
    if (panel)
        Colour();
}

void OutlinePanel::Close() {
    // Never more than the reading of one outline; a worker still busy after that is left to
    // end by itself.
    if (!work.Wait(10000))
        work.Abandon();
    if (panel) {
        KillTimer(panel, pauseTimer);
        DestroyWindow(panel);
    }
    panel = nullptr;
    tree = nullptr;
    pending = false;
    shown = false;
    rows.clear();
    items.clear();
}

void OutlinePanel::Colour() {
    // The theme's own text colours: the editor's dark theme in current releases, and a
    // readable tree in releases that leave docked panels in the system's colours.
    const EditorView view(editor.primary);
    if (!tree || !view.Window())
        return;
    SendMessageW(tree, TVM_SETBKCOLOR, 0, LPARAM(view.BackgroundColour()));
    SendMessageW(tree, TVM_SETTEXTCOLOR, 0, LPARAM(view.TextColour()));
    SendMessageW(tree, TVM_SETLINECOLOR, 0, LPARAM(view.TextColour()));
    InvalidateRect(tree, nullptr, TRUE);
}

void OutlinePanel::Rebuild() {
    if (!tree || !knowledge)
        return;
    // One job at a time: the wish is kept in `again`, and Finished starts the next rebuild.
    if (work.Busy()) {
        again = true;
        return;
    }
    const CurrentDocument document = CurrentDocumentOf(editor);
    // These rows are worked out here, on the editor's thread, through `knowledge`; the rest go to
    // the worker, which has only its own copy of the text.
    if (!document.lexer || DocumentKnowledge::NeedsMibPath(document)) {
        Fill(knowledge->RowsOf(document, EditorView::Current(editor).Text()));
        return;
    }
    auto job = std::make_unique<OutlineJob>();
    job->generation = generation;
    job->buffer = document.buffer;
    job->lexer = document.lexer;
    job->text = EditorView::Current(editor).CopyOfText();
    work.Start(panel, rowsReady, std::move(job));
}

void OutlinePanel::Finished(std::unique_ptr<OutlineJob> finished) {
    const bool current =
        finished->generation == generation && finished->buffer == CurrentDocumentOf(editor).buffer;
    if (current && shown)
        Fill(std::move(finished->rows));
    // A change that came meanwhile, or a document switched to, is read now.
    if (again || (!current && !pending)) {
        again = false;
        Rebuild();
    }
}

void OutlinePanel::Fill(std::vector<OutlineRow> next) {
    if (!problems.empty()) {
        // The problems row is put in before the comparison, so it is drawn, changed and picked
        // like any other row.
        OutlineRow row;
        row.label = problems;
        row.position = problemPosition;
        next.insert(next.begin(), std::move(row));
    }
    // Only the rows that changed are taken out and put in: typing in one line changes one row
    // of a tree that may have many thousands.
    const RowChange change = ChangedRows(rows, next);
    // Counts rows out plus rows in: 40 out and 30 in make 70, and the tree then stops painting
    // until all are done.
    const bool many = change.oldEnd - change.first + change.newEnd - change.first > 64;
    if (many)
        SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    // Taking out a row takes out the rows under it: only those whose parent stays go.
    int32_t shallowest = INT32_MAX;
    if (change.first == 0 && change.oldEnd == rows.size() && !rows.empty()) {
        SendMessageW(tree, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
        // No depth is at or below INT32_MIN, so the loop below deletes nothing a second time.
        shallowest = INT32_MIN;
    }
    for (size_t i = change.first; i < change.oldEnd; i++) {
        // For depths 1, 2, 1 the first and third rows are deleted; the second went with the first,
        // and its handle must not be used again.
        if (rows[i].depth <= shallowest)
            SendMessageW(tree, TVM_DELETEITEM, 0, LPARAM(items[i]));
        shallowest = rows[i].depth < shallowest ? rows[i].depth : shallowest;
    }
    std::vector<HTREEITEM> placed(items.begin(), items.begin() + ptrdiff_t(change.first));
    // The last item of each level on the way down to the row being placed: the parent is the
    // one a level up, the row goes after the one on its own level, or first.
    std::vector<HTREEITEM> last;
    for (size_t i = 0; i < change.first; i++) {
        last.resize(size_t(rows[i].depth));
        last.push_back(items[i]);
    }
    std::wstring label;
    for (size_t i = change.first; i < change.newEnd; i++) {
        const OutlineRow &row = next[i];
        // A depth more than one below the row before is cut to the deepest level there is, so
        // `last[depth - 1]` always exists.
        const size_t depth = size_t(row.depth) <= last.size() ? size_t(row.depth) : last.size();
        TVINSERTSTRUCTW insert = {};
        insert.hParent = depth == 0 ? TVI_ROOT : last[depth - 1];
        // With `last` holding A and B, a row of depth 1 goes under A after B. Without a row before
        // it on its level it goes first, ahead of siblings that were kept from after the change.
        insert.hInsertAfter = depth < last.size() ? last[depth] : TVI_FIRST;
        label = Utf16(row.label);
        insert.item.mask = TVIF_TEXT | TVIF_STATE;
        insert.item.state = TVIS_EXPANDED;
        insert.item.stateMask = TVIS_EXPANDED;
        insert.item.pszText = &label[0];
        const HTREEITEM item =
            HTREEITEM(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
        placed.push_back(item);
        // Deeper levels are forgotten, so that the next row cannot land under a branch already
        // left.
        last.resize(depth);
        last.push_back(item);
    }
    // The rows after the change keep their tree items, which puts `items` in step with the new
    // rows again.
    placed.insert(placed.end(), items.begin() + ptrdiff_t(change.oldEnd), items.end());
    items = std::move(placed);
    // All rows are replaced, even those not redrawn: their labels are the same, but their
    // positions may have moved.
    rows = std::move(next);
    if (many) {
        SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(tree, nullptr, TRUE);
    }
}

void OutlinePanel::Pick(HTREEITEM item) const {
    for (size_t i = 0; item && i < items.size(); i++) {
        // Headings have position -1 and move nothing; nor does a null item.
        if (items[i] == item && rows[i].position >= 0) {
            EditorView::Current(editor).GoTo(rows[i].position);
            return;
        }
    }
}

LRESULT CALLBACK OutlinePanel::PanelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const CREATESTRUCTW *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Null before WM_NCCREATE and after WM_DESTROY; such messages get the default handling.
    OutlinePanel *self = reinterpret_cast<OutlinePanel *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_SIZE:
            // Sizes can arrive while the panel is being created, before there is a tree.
            if (self->tree)
                MoveWindow(self->tree, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_SETFOCUS:
            if (self->tree)
                SetFocus(self->tree);
            return 0;
        case rowsReady:
            if (std::unique_ptr<BackgroundJob> done = self->work.Finished(wParam, lParam))
                self->Finished(std::unique_ptr<OutlineJob>(static_cast<OutlineJob *>(done.release())));
            return 0;
        case WM_TIMER:
            if (wParam != pauseTimer)
                break;
            // The timer repeats until killed. With the last key 300 ms after it was set, the tick
            // at 400 finds 100 ms of rest and waits; the one at 800 finds 500 and rebuilds.
            // Unsigned subtraction stays right when the tick count wraps.
            if (GetTickCount() - self->lastChange < pause)
                return 0;
            KillTimer(window, pauseTimer);
            self->pending = false;
            self->Rebuild();
            return 0;
        case WM_NOTIFY: {
            const NMHDR *header = reinterpret_cast<const NMHDR *>(lParam);
            // Tested before the sender, since this notice does not come from the tree.
            if (header->code == panelClosed) {
                self->SetShown(false);
                return 0;
            }
            if (header->hwndFrom != self->tree)
                break;
            if (header->code == TVN_SELCHANGEDW) {
                const NMTREEVIEWW *change = reinterpret_cast<const NMTREEVIEWW *>(lParam);
                // Deleting the selected row in Fill also changes the selection; only the user's
                // own choice may move the caret.
                if (change->action == TVC_BYMOUSE || change->action == TVC_BYKEYBOARD)
                    self->Pick(change->itemNew.hItem);
                return 0;
            }
            if (header->code == NM_CLICK || header->code == NM_DBLCLK) {
                // A click on the row already selected changes no selection.
                TVHITTESTINFO hit = {};
                const DWORD where = GetMessagePos();
                // Signed, because screen coordinates are negative on a monitor left of or above
                // the primary one.
                hit.pt.x = short(LOWORD(where));
                hit.pt.y = short(HIWORD(where));
                ScreenToClient(self->tree, &hit.pt);
                const HTREEITEM item =
                    HTREEITEM(SendMessageW(self->tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
                // Only the icon or label counts as the row; a click on its expand button must not
                // move the caret.
                if (item && (hit.flags & TVHT_ONITEM)) {
                    self->Pick(item);
                    if (header->code == NM_DBLCLK) {
                        SetFocus(EditorView::Current(self->editor).Window());
                        // Nonzero keeps the tree from its own answer to a double click, which is
                        // to expand or collapse the row.
                        return 1;
                    }
                }
                return 0;
            }
            if (header->code == TVN_KEYDOWN &&
                reinterpret_cast<const NMTVKEYDOWN *>(lParam)->wVKey == VK_RETURN) {
                self->Pick(HTREEITEM(SendMessageW(self->tree, TVM_GETNEXTITEM, TVGN_CARET, 0)));
                SetFocus(EditorView::Current(self->editor).Window());
                return 0;
            }
            break;
        }
        case WM_DESTROY:
            // Child windows are destroyed after their parent gets this message, so whatever the
            // tree still sends must no longer reach the object.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
