/*
 * Moves the caret to a definition and back again over a bounded stack of places. A jump records
 * the caret before it opens anything and takes the record back if the file does not open; going
 * back pops places until one can be shown. The view is asked for again after a file is opened, as
 * another document is then current.
 */
#include "Navigation.h"

#include "HostMessages.h"

namespace {

constexpr size_t backAtMost = 64;

bool IsFile(const std::wstring &path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

/// Opens `path` in the editor, or switches to it; whether it is the current document now.
bool Open(const EditorWindows &editor, const std::wstring &path) {
    // The editor asks whether to create a file that is not there: never ask it to.
    if (!IsFile(path))
        return false;
    return SendMessageW(editor.main, hostOpenFile, 0, reinterpret_cast<LPARAM>(path.c_str())) != 0;
}

}  // namespace

void Navigation::GoToDefinition(const EditorWindows &editor, DocumentKnowledge &knowledge, HoverTips &tips) {
    const EditorView view = EditorView::Current(editor);
    const CurrentDocument document = CurrentDocumentOf(editor);
    if (!document.lexer || !view.Window())
        return;
    const int32_t caret = view.Caret();
    const DefinitionPlace place = knowledge.DefinitionAt(document, view.Text(), caret);
    if (!place.found) {
        tips.Show(view, caret, place.reason);
        return;
    }
    if (back.size() == backAtMost)
        back.erase(back.begin());
    back.push_back(Place{document.path, caret});
    if (place.file.empty()) {
        view.GoTo(place.position);
        return;
    }
    const std::wstring file = Utf16(place.file);
    if (!Open(editor, file)) {
        back.pop_back();
        tips.Show(view, caret, "Cannot open " + place.file);
        return;
    }
    const EditorView opened = EditorView::Current(editor);
    // A negative position means that only the line is known: the caret then goes to its start.
    opened.GoTo(place.position >= 0 ? place.position : opened.LineStart(place.line));
}

void Navigation::GoBack(const EditorWindows &editor) {
    while (!back.empty()) {
        const Place place = back.back();
        // Popped before it is tried: a place whose file is gone is dropped for good, and the loop
        // goes on to the one before it.
        back.pop_back();
        if (place.path != CurrentDocumentOf(editor).path && !Open(editor, place.path))
            continue;
        EditorView::Current(editor).GoTo(place.position);
        return;
    }
}
