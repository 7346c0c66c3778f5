/*
 * Turns mouse rests into call tips. Start makes the views report rests, Dwell finds and shows the
 * text for one, and DwellEnded takes it down. dwellView links them: it holds the view whose tip
 * came from a rest, so a tip put up through Show alone stays when the mouse moves on.
 */
#include "HoverTips.h"

#include <cstring>

#include "DocumentKnowledge.h"
#include "TipText.h"
#include "ViewMessages.h"

namespace {

/// The component's "never": views that report no resting mouse.
constexpr LRESULT dwellNever = 10000000;
constexpr WPARAM dwellMilliseconds = 500;

}  // namespace

void HoverTips::Start(const EditorWindows &editor) {
    for (HWND window : {editor.primary, editor.secondary}) {
        const EditorView view(window);
        if (view.Window() && view.Send(view::GetMouseDwellTime) >= dwellNever)
            view.Send(view::SetMouseDwellTime, dwellMilliseconds);
    }
}

void HoverTips::Dwell(const EditorWindows &editor, DocumentKnowledge &knowledge, HWND window,
                      int32_t position) {
    // The document looked up below is the current view's, so a rest over the other view is
    // dropped.
    const EditorView view = EditorView::Current(editor);
    if (position < 0 || window != view.Window())
        return;
    const CurrentDocument document = CurrentDocumentOf(editor);
    if (!document.lexer || QuietStyle(*document.lexer, view.StyleAt(position)))
        return;
    const std::string tip = knowledge.TipAt(document, view.Text(), position);
    if (tip.empty())
        return;
    Show(view, position, tip);
    // Set after Show, which clears it; otherwise DwellEnded would leave the tip up.
    dwellView = window;
}

void HoverTips::DwellEnded(HWND window) {
    if (window != dwellView)
        return;
    dwellView = nullptr;
    EditorView(window).CancelTip();
}

void HoverTips::Show(const EditorView &view, int32_t position, const std::string &text) {
    dwellView = nullptr;
    view.ShowTip(position, text);
    last = text;
}

void HoverTips::Answer(const PluginQuestion &question) const {
    if (question.question != questionLastTip || !question.data)
        return;
    char *answer = static_cast<char *>(question.data);
    // One byte is kept for the zero: at most 4095 of the 4096 carry text.
    const size_t length = last.size() < tipAnswerRoom - 1 ? last.size() : tipAnswerRoom - 1;
    std::memcpy(answer, last.data(), length);
    answer[length] = '\0';
}
