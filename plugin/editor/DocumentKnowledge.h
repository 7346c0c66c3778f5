// What the plug-in knows about the current document for its tips and Go to definition: the
// outline of its text and, for a MIB module, the modules it imports, found on the MIB path.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "Definitions.h"
#include "EditorView.h"

class DocumentKnowledge {
public:
    /// Creates the MIB path settings file beside the plug-in's configuration when it is missing.
    void Start(const EditorWindows &editor);

    /// The tip over `position` of `document` whose text is `text`; empty for none.
    std::string TipAt(const CurrentDocument &document, std::string_view text, int32_t position);
    /// Where the definition of what stands at `position` is.
    DefinitionPlace DefinitionAt(const CurrentDocument &document, std::string_view text, int32_t position);

private:
    std::wstring settingsFile;  // empty until Start
};
