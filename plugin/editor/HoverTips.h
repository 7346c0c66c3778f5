// Call tips when the mouse rests on a Make variable reference or a MIB identifier: what it
// is and where it is defined. Only in Make and Mib documents, never over comments or strings.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "DocumentKnowledge.h"
#include "EditorView.h"
#include "HostInterface.h"

/// A question another plug-in (or a test from outside the editor) can ask through the host:
/// PluginQuestion::data is a buffer of tipAnswerRoom bytes that receives the text of the last
/// tip the plug-in showed, UTF-8 and zero-terminated.
constexpr long questionLastTip = 1;
constexpr size_t tipAnswerRoom = 4096;

class HoverTips {
public:
    /// Has the views report a resting mouse, where nothing else asked them to.
    void Start(const EditorWindows &editor);
    /// The mouse rests at `position` of `view`: shows the tip that fits, if any.
    void Dwell(const EditorWindows &editor, DocumentKnowledge &knowledge, HWND view, int32_t position);
    /// The mouse moved on: the tip shown on the rest goes.
    void DwellEnded(HWND view);
    /// Shows `text` at `position` of `view` as a tip of the plug-in's.
    void Show(const EditorView &view, int32_t position, const std::string &text);
    /// The tip just shown is of a rest in `view`: it goes when the mouse moves on.
    void ShownOnRest(HWND view) { dwellView = view; }
    void Answer(const PluginQuestion &question) const;

private:
    std::string last;
    HWND dwellView = nullptr;  // where the tip of a rest is shown
};
