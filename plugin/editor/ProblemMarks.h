// Problems in the current Make or Mib document, shown where they are: a squiggle under what a
// check found, its message in a tip when the mouse rests on it, and menu commands that go
// from one problem to the next. The checks run after a pause in typing, never on a keystroke,
// and draw nothing in documents of other languages.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EditorView.h"
#include "Finding.h"
#include "HoverTips.h"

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
    void CheckNow();
    void Clear(const EditorView &view) const;
    void Mark(const EditorView &view, intptr_t buffer);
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
    std::vector<Finding> findings;
    intptr_t checkedBuffer = 0;                   // the buffer `findings` are of
    std::set<intptr_t> marked;                    // buffers whose documents hold squiggles of ours
    std::string indexKey;                         // the search path `modules` is of
    std::unique_ptr<mibdb::ModuleIndex> modules;  // kept between checks, refreshed before each
    std::function<void()> checked;
};
