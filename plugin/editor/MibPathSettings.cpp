/*
 * Writes the starting text of the user's folder list and reads such a list back. Both share one
 * format, a folder a line with '#' for comments, and every line of the starting text is a comment,
 * so it lists no folder until the user adds one.
 */
#include "MibPathSettings.h"

const wchar_t mibPathFileName[] = L"tintworks-mib-path.txt";

std::string MibPathSettingsText() {
    return "# tintworks: the folders in which the Mib language looks for MIB modules.\r\n"
           "#\r\n"
           "# Go to definition and the tips over an imported name read the module that it comes\r\n"
           "# from in the first folder that holds it: the document's own folder first, then the\r\n"
           "# folders listed in this file in their order, then those of the SMIPATH environment\r\n"
           "# variable (separated by ';'). A module is found by its file name (IF-MIB, IF-MIB.txt,\r\n"
           "# .mib, .my or .smi, in any case) or else by the module name at the top of a file.\r\n"
           "#\r\n"
           "# One folder a line; lines that start with '#' are comments. tintworks writes this\r\n"
           "# file only when it is missing: your changes stay. For example:\r\n"
           "#\r\n"
           "# C:\\mibs\\ietf\r\n"
           "# C:\\mibs\\vendors\r\n";
}

std::vector<std::string> ListedFolders(std::string_view text) {
    std::vector<std::string> folders;
    // The editor may save the file with a byte-order mark.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // The '\n' of a "\r\n" pair leaves an empty line, dropped below. A last line without a
        // break puts `start` past the end, which ends the loop.
        start = end + 1;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        const size_t last = line.find_last_not_of(" \t");
        // For "  C:\mibs " `first` is 2 and `last` 8, so 7 characters are kept; blanks inside a
        // path stay.
        folders.emplace_back(line.substr(first, last - first + 1));
    }
    return folders;
}
