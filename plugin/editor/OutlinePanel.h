// The outline panel: a dockable tree of what the current Make or Mib document defines. It
// follows the active buffer, and the user's edits after a short pause in typing; a click on
// a row puts the caret on its line.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BackgroundWork.h"
#include "DocumentKnowledge.h"
#include "EditorView.h"
#include "OutlineRows.h"

class OutlinePanel {
public:
    /// Shows the panel, creating and docking it the first time, or hides it. `commandIndex` is
    /// the toggling command's index in the menu table, by which the editor remembers the panel.
    void Toggle(const EditorWindows &editor, DocumentKnowledge &knowledge, int commandIndex, int commandId);

    /// The current buffer changed, or its language did.
    void DocumentChanged();
    /// The text of a document changed: noted, and drawn after a pause in typing.
    void TextChanged();
    /// The theme changed: the tree takes the editor's colours again.
    void ThemeChanged();
    /// What the checks found in the current document, as the first row ("2 problems: ..."),
    /// which goes to the first of them; empty for none.
    void ProblemsChanged(std::string summary, int32_t firstPosition);
    /// The editor is closing: every window of the panel goes.
    void Close();

    /// The row the user picked: its place in the document.
    void Pick(HTREEITEM item) const;
    bool Shown() const { return shown; }

private:
    static LRESULT CALLBACK PanelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Create();
    void SetShown(bool now);
    void Rebuild();
    /// Takes the rows a worker finished: drawn unless the document changed meanwhile.
    void Finished(std::unique_ptr<struct OutlineJob> finished);
    void Fill(std::vector<OutlineRow> next);
    void Colour();

    EditorWindows editor;
    DocumentKnowledge *knowledge = nullptr;
    int commandIndex = 0;
    int commandId = 0;
    HWND panel = nullptr;
    HWND tree = nullptr;
    bool shown = false;
    bool pending = false;          // a rebuild waits for a pause
    DWORD lastChange = 0;          // tick of the last change of the text
    std::vector<OutlineRow> rows;  // as drawn
    std::vector<HTREEITEM> items;  // the tree's item of each row
    // A Makefile's outline is read on a thread of its own from a copy of the text, so that
    // reading a large document never holds up the editor; one at a time.
    BackgroundWork work;
    uint64_t generation = 0;  // counts the changes of text and document
    bool again = false;       // a change came while the worker was busy
    std::string problems;     // the first row, when the checks found anything
    int32_t problemPosition = -1;
};
