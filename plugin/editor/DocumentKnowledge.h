// What the plug-in knows about the current document for its panel, tips and Go to
// definition: the outline of its text and, for a MIB module, the modules it imports, found
// on the MIB path (the document's folder, the folders of the settings file, SMIPATH).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Definitions.h"
#include "EditorView.h"
#include "OutlineRows.h"

namespace mibdb {
class ModuleIndex;
class OidResolver;
}  // namespace mibdb

class DocumentKnowledge {
public:
    DocumentKnowledge();
    ~DocumentKnowledge();

    /// Creates the MIB path settings file beside the plug-in's configuration when it is missing.
    void Start(const EditorWindows &editor);

    /// The outline panel's rows for `document` whose text is `text`; none for other languages.
    std::vector<OutlineRow> RowsOf(const CurrentDocument &document, std::string_view text);
    /// Whether the rows of `document` need modules from the MIB path: else RowsOfText gives
    /// them, on any thread.
    static bool NeedsMibPath(const CurrentDocument &document);
    /// The rows of a text of `lexer` that needs nothing beyond itself.
    static std::vector<OutlineRow> RowsOfText(const LexerDescriptor &lexer, std::string_view text);
    /// The tip over `position`; empty for none.
    std::string TipAt(const CurrentDocument &document, std::string_view text, int32_t position);
    /// Where the definition of what stands at `position` is.
    DefinitionPlace DefinitionAt(const CurrentDocument &document, std::string_view text, int32_t position);

    /// Forgets the modules read from the MIB path, for when the editor closes.
    void Close();

private:
    /// The resolver over the MIB path of `document`, made again when the path changed.
    mibdb::OidResolver &ResolverFor(const CurrentDocument &document);

    std::wstring settingsFile;          // empty until Start
    std::vector<std::wstring> folders;  // the path the index was made for
    std::unique_ptr<mibdb::ModuleIndex> index;
    std::unique_ptr<mibdb::OidResolver> resolver;
};
