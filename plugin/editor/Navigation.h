// Go to definition and Go back: from what stands at the caret to where it is defined, in
// the document or in another file, and back to where the user came from. Nothing found is
// said in a call tip at the caret, never in a dialog.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DocumentKnowledge.h"
#include "EditorView.h"
#include "HoverTips.h"

class Navigation {
public:
    void GoToDefinition(const EditorWindows &editor, DocumentKnowledge &knowledge, HoverTips &tips);
    void GoBack(const EditorWindows &editor);

private:
    struct Place {
        std::wstring path;
        int32_t position;
    };
    /// Where the user came from, the latest last; bounded, the oldest dropped first.
    std::vector<Place> back;
};
