// Problems in the current Make or Mib document, shown where they are: a squiggle under what a
// check found, its message in a tip when the mouse rests on it, and menu commands that go
// from one problem to the next. The checks run after a pause in typing, never on a keystroke:
// on a worker thread from a copy of the text, so that a large document never holds up the
// editor. Nothing is drawn in documents of other languages.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BackgroundWork.h"
#include "EditorView.h"
#include "Finding.h"
#include "HoverTips.h"
#include "SquiggleDrawing.h"

namespace mibdb {
class ModuleIndex;
}

class ProblemMarks {
public:
    ProblemMarks();
    ~ProblemMarks();

    /// Takes an indicator for the squiggles (the host's own allocation where it has one) and
    /// the window whose timer waits for pauses; checks the current document soon. `commandId`
    /// is the menu item that turns the checks on and off, checked while they are on.
    void Start(const EditorWindows &editor, int commandId);
    /// Turns the checks on or off; off, every squiggle goes.
    void Toggle();
    bool Enabled() const { return enabled; }

    /// The current buffer or its language changed: checked again soon.
    void DocumentChanged();
    /// A file was saved or opened: modules it imports may have changed too.
    void FilesChanged();
    /// The text changed: noted, and checked after a pause.
    void TextChanged();
    /// The mouse rests at `position` of `view`: shows the message of a problem there. False
    /// when there is none, so that another tip may show.
    bool Dwell(HoverTips &tips, HWND view, int32_t position);
    /// Puts the caret on the next (or previous) problem after (before) it, around the end of
    /// the document, and shows its message.
    void Next(HoverTips &tips);
    void Previous(HoverTips &tips);
    /// The editor is closing.
    void Close();

    /// "2 problems: 1 error, 1 warning", or empty when the document has none or no checks.
    std::string Summary() const;
    /// Where the first problem is, or -1.
    int32_t FirstPosition() const;
    /// Called after every check that changed what is marked.
    void OnChecked(std::function<void()> listener) { checked = std::move(listener); }

    /// The indicator that the squiggles are drawn with, -1 before Start.
    int Indicator() const { return indicator; }

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Schedule(DWORD delay);
    /// Starts the check of the current document, or has it follow the one in flight.
    void CheckNow();
    /// What a check of the current document needs; null for a language without checks,
    /// whose squiggles are cleared at once.
    std::unique_ptr<struct CheckJob> Prepare();
    /// Takes back what a check borrowed; shows its findings while its document and text are
    /// still the current ones. Answers whether they were.
    bool Accept(CheckJob &job);
    void Finished(std::unique_ptr<CheckJob> job);
    /// Whether `findings` are of the current document as it is now.
    bool Fresh() const;
    /// Brings `findings` up to date for a command: waits for the check in flight, or checks
    /// here.
    void Settle();
    void Show(intptr_t buffer, uint64_t version, std::vector<Finding> found);
    void Clear(const EditorView &view) const;
    /// Starts drawing the squiggles of `findings` in `buffer`, shown in `view`.
    void Mark(const EditorView &view, intptr_t buffer);
    /// Draws a turn's worth; asks for another turn while there is more.
    void Draw();
    void Go(HoverTips &tips, bool forward);
    std::string TipAt(int32_t position) const;
    std::vector<std::string> MibFolders() const;

    EditorWindows editor;
    HWND window = nullptr;
    int indicator = -1;
    bool enabled = true;
    int commandId = 0;
    bool pending = false;
    DWORD lastChange = 0;
    DWORD delay = 0;
    uint64_t version = 0;  // counts the changes of text, document and files
    std::vector<Finding> findings;
    intptr_t checkedBuffer = 0;   // the buffer `findings` are of
    uint64_t checkedVersion = 0;  // and the version of its text
    std::set<intptr_t> marked;    // buffers whose documents hold squiggles of ours
    // Kept between checks and refreshed before each; lent to the check in flight, so that
    // only one thread at a time reads it.
    std::string indexKey;  // the search path `modules` is of
    std::unique_ptr<mibdb::ModuleIndex> modules;
    BackgroundWork work;
    SquiggleDrawing drawing;
    uint64_t drawingVersion = 0;  // the version of the text `drawing` is for
    bool again = false;           // a check was asked for while one was in flight
    std::function<void()> checked;
};
