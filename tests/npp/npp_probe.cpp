// Drives a running Notepad++ from another process and reads back what it holds: the probe of
// the real-editor tests. It runs a list of steps in order and stops at the first that fails:
//
//   ready SECONDS        wait for the editor's window and its editing view; no dialog box meanwhile
//   no-dialog            fail when a dialog box is open
//   open PATH            open a file; it becomes the current document
//   dump PATH            lex the whole document, then write it as `listing` does
//   listing PATH         write the fold level and style runs of every line to PATH (the layout
//                        of `tintworks --format styles`, without its title line), the text to
//                        PATH.text
//   insert LINE TEXT     insert TEXT (\n, \t and \\ escaped) at the start of line LINE (from 1)
//   restyle              wait until the editor has restyled past the insertion on its own, then
//                        have it style the rest of the document from where it stopped
//   fold                 toggle the first fold header that has lines under it, and back
//   about ID             the menu command ID shows the About box: print its texts, close it
//   show-about ID        the same, leaving the box open
//   dismiss              answer every open dialog box with OK
//   codepage             switch the view to code page 0 and back
//   theme                print the editor's version, default background and dark mode
//   saved                mark the document saved, so that closing asks nothing
//   language NAME        print the current document's language type and the editor's name for it;
//                        fail unless the name is NAME (any with "-")
//   plain-text           the user picks plain text for the current document
//   tab LINE             press Tab at the start of line LINE (from 1): print what it inserted
//                        (escaped) and whether the view uses tabs, then undo it
//   colours              print the editor's default background, then every style's text and
//                        background colour in the current view: "STYLE RRGGBB RRGGBB"
//   close SECONDS        close the editor; it must end with exit code 0 and no dialog box
//   sleep MILLISECONDS
//   command ID           pick the menu command ID (posted, so that it may show something)
//   tree                 print the rows of the outline panel's tree, two blanks of indent a
//                        level; fail when there is no panel
//   tree-colours         print the tree's background and text colours as RRGGBB
//   click LABEL          click the first row of the outline panel that reads LABEL
//   caret-at TEXT        put the caret on the first byte of the first TEXT of the document
//   expect-line LINE     wait at most 5 s for the caret to be on line LINE (from 1)
//   title                print the current file as the editor window's title names it
//   dwell TEXT           rest the mouse on the middle of the first TEXT; print "tip:" and the
//                        tip's text, or "no tip" when none shows within 3 s
//   tip                  print whether a tip is shown and the last one tintworks showed
//   keystrokes LINE N    type N keystrokes at the start of line LINE, each one byte inserted
//                        or the byte taken out again, and time each from the edit until the
//                        editor has restyled past it; print the median, mean and slowest
//   pause-latency MS     wait MS milliseconds after an edit, then, for a second, time how long
//                        the editor takes to answer a message: what work it does in a pause
//   busy ID              pick the menu command ID and, for two seconds from then, time how
//                        long the editor takes to answer a message
//   squiggle TEXT        wait at most 3 s for an indicator of the plug-ins' (9 and up, not the
//                        editor's 8) on the first byte of the first TEXT; print "squiggle N"
//                        with its numbers, or "no squiggle"
//   type COUNT GAP TEXT  type COUNT characters at the first TEXT, GAP milliseconds apart, each
//                        a key's message the view handles before it answers; print the median
//                        and mean time of one in microseconds, then undo them
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EditorMessages.h"
#include "EditorWindows.h"
#include "RemoteBuffer.h"

namespace {

struct Probe {
    Editor editor;
    LRESULT insertedAt = -1;
};

bool Fail(const std::string &message) {
    std::fprintf(stderr, "npp_probe: %s\n", message.c_str());
    return false;
}

bool ReportDialogs(const std::vector<Dialog> &dialogs) {
    for (const Dialog &dialog : dialogs) {
        std::string text = "dialog box \"" + dialog.caption + "\":";
        for (const std::string &line : dialog.texts)
            text += " [" + line + "]";
        Fail(text);
    }
    return dialogs.empty();
}

/// Sends to the editing view; a timeout is a failure.
bool View(Probe &probe, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) {
    if (Send(probe.editor.view, message, wParam, lParam, result))
        return true;
    return Fail("the editing view did not answer message " + std::to_string(message));
}

LRESULT ViewValue(Probe &probe, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    LRESULT result = 0;
    if (!View(probe, message, wParam, lParam, result))
        std::exit(1);
    return result;
}

std::wstring Wide(const std::string &text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &wide[0], size);
    for (wchar_t &unit : wide)
        if (unit == L'/')
            unit = L'\\';
    return wide;
}

std::string Unescape(const std::string &text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain.push_back(text[i]);
            continue;
        }
        const char next = text[++i];
        plain.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : next);
    }
    return plain;
}

bool SaveFile(const std::string &path, const std::string &content) {
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return Fail("cannot write " + path);
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    return std::fclose(file) == 0 && written;
}

bool Ready(Probe &probe, const std::vector<std::string> &args) {
    const DWORD until = GetTickCount() + DWORD(std::atoi(args[0].c_str())) * 1000;
    for (;;) {
        if (!ReportDialogs(OpenDialogs()))
            return false;
        if (FindEditor(probe.editor))
            break;
        if (GetTickCount() > until)
            return Fail("no editor window after " + args[0] + " s");
        Sleep(100);
    }
    WaitForInputIdle(probe.editor.process, 10000);
    return ReportDialogs(OpenDialogs());
}

bool NoDialog(Probe &, const std::vector<std::string> &) {
    return ReportDialogs(OpenDialogs());
}

bool Open(Probe &probe, const std::vector<std::string> &args) {
    const std::wstring path = Wide(args[0]);
    RemoteBuffer buffer(probe.editor.process, (path.size() + 1) * sizeof(wchar_t));
    if (!buffer.Valid() || !buffer.Write(0, path.c_str(), (path.size() + 1) * sizeof(wchar_t)))
        return Fail("no buffer in the editor's process");
    LRESULT opened = 0;
    // On a loaded machine the editor now and then answers 0 for a file it has open; asked
    // again a moment later it switches to it.
    for (int attempt = 0; attempt < 3 && !opened; attempt++) {
        if (attempt > 0)
            Sleep(500);
        if (!Send(probe.editor.main, npp::OpenFile, 0, buffer.Address(), opened))
            opened = 0;
    }
    if (!opened)
        return Fail("the editor did not open " + args[0]);
    return ReportDialogs(OpenDialogs());
}

/// Asks for the fold levels of a slice of lines.
struct LevelReader {
    HWND view;
    LRESULT *levels;
    size_t first;
    size_t step;
    size_t count;
    bool answered;
};

DWORD WINAPI ReadLevels(void *argument) {
    LevelReader &reader = *static_cast<LevelReader *>(argument);
    reader.answered = true;
    for (size_t line = reader.first; line < reader.count; line += reader.step)
        if (!Send(reader.view, sci::GetFoldLevel, WPARAM(line), 0, reader.levels[line]))
            reader.answered = false;
    return 0;
}

/// One message per line, from several threads at once: a message to another process waits
/// mostly for the switches between processes, and the editor answers the waiting ones together.
bool ReadFoldLevels(HWND view, std::vector<LRESULT> &levels, size_t lines) {
    constexpr size_t threads = 4;
    levels.assign(lines, 0);
    LevelReader readers[threads];
    HANDLE handles[threads];
    for (size_t i = 0; i < threads; i++) {
        readers[i] = {view, levels.data(), i, threads, lines, false};
        handles[i] = CreateThread(nullptr, 0, ReadLevels, &readers[i], 0, nullptr);
        if (!handles[i])
            ReadLevels(&readers[i]);
    }
    bool answered = true;
    for (size_t i = 0; i < threads; i++) {
        if (handles[i]) {
            WaitForSingleObject(handles[i], INFINITE);
            CloseHandle(handles[i]);
        }
        answered = answered && readers[i].answered;
    }
    return answered;
}

/// Reads text, styles and fold levels in bulk: one message for all text and style bytes,
/// one per line for its level.
bool Listing(Probe &probe, const std::vector<std::string> &args) {
    const LRESULT length = ViewValue(probe, sci::GetLength);
    const size_t bytes = size_t(length) * 2 + 2;
    const size_t textOffset = 32;
    RemoteBuffer buffer(probe.editor.process, textOffset + bytes);
    if (!buffer.Valid())
        return Fail("no buffer in the editor's process");
    char *const remoteText = reinterpret_cast<char *>(buffer.Address(textOffset));
    const sci::TextRange<intptr_t> wide = {0, intptr_t(length), remoteText};
    const sci::TextRange<long> narrow = {0, long(length), remoteText};
    // A record of the other width reads as a range past the end, which copies nothing.
    LRESULT copied = 0;
    if (buffer.Write(0, &wide, sizeof(wide)))
        copied = ViewValue(probe, sci::GetStyledText, 0, buffer.Address());
    if (copied != length * 2 && buffer.Write(0, &narrow, sizeof(narrow)))
        copied = ViewValue(probe, sci::GetStyledText, 0, buffer.Address());
    if (copied != length * 2)
        return Fail("styled text of " + std::to_string(copied) + " bytes for a document of " +
                    std::to_string(length));
    std::string styled(bytes, '\0');
    if (!buffer.Read(textOffset, &styled[0], bytes))
        return Fail("cannot read the styled text");
    std::string text(size_t(length), '\0');
    std::vector<unsigned char> styles(static_cast<size_t>(length));
    for (size_t i = 0; i < size_t(length); i++) {
        text[i] = styled[2 * i];
        styles[i] = static_cast<unsigned char>(styled[2 * i + 1]);
    }

    // Lines end as the component ends them, at CR LF, CR or LF; counting them here instead of
    // asking for every line's start halves the messages.
    std::vector<LRESULT> lineEnds;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            i++;
        if (text[i] == '\r' || text[i] == '\n')
            lineEnds.push_back(LRESULT(i + 1));
    }
    lineEnds.push_back(length);
    const LRESULT lines = ViewValue(probe, sci::GetLineCount);
    if (lines != LRESULT(lineEnds.size()))
        return Fail("the view counts " + std::to_string(lines) + " lines, its text " +
                    std::to_string(lineEnds.size()));
    std::vector<LRESULT> levels;
    if (!ReadFoldLevels(probe.editor.view, levels, size_t(lines)))
        return Fail("the editing view did not answer for its fold levels");
    std::string listing;
    char number[48];
    for (LRESULT line = 0, start = 0; line < lines; line++) {
        const LRESULT end = lineEnds[size_t(line)];
        std::snprintf(number, sizeof(number), "%ld %04x", long(line + 1), unsigned(levels[size_t(line)]));
        listing += number;
        for (LRESULT position = start; position < end;) {
            const unsigned char style = styles[size_t(position)];
            LRESULT runEnd = position + 1;
            while (runEnd < end && styles[size_t(runEnd)] == style)
                runEnd++;
            std::snprintf(number, sizeof(number), " %u:%ld", unsigned(style), long(runEnd - position));
            listing += number;
            position = runEnd;
        }
        listing += '\n';
        start = end;
    }
    return SaveFile(args[0], listing) && SaveFile(args[0] + ".text", text);
}

bool Dump(Probe &probe, const std::vector<std::string> &args) {
    ViewValue(probe, sci::Colourise, 0, -1);
    return Listing(probe, args);
}

bool Insert(Probe &probe, const std::vector<std::string> &args) {
    const std::string text = Unescape(args[1]);
    const LRESULT position = ViewValue(probe, sci::PositionFromLine, WPARAM(std::atoi(args[0].c_str()) - 1));
    if (position < 0)
        return Fail("no line " + args[0]);
    RemoteBuffer buffer(probe.editor.process, text.size() + 1);
    if (!buffer.Valid() || !buffer.Write(0, text.c_str(), text.size() + 1))
        return Fail("no buffer in the editor's process");
    // Where the caret is, the editor shows the text and styles it as it paints.
    ViewValue(probe, sci::GotoPos, WPARAM(position));
    ViewValue(probe, sci::InsertText, WPARAM(position), buffer.Address());
    probe.insertedAt = position;
    return true;
}

bool Restyle(Probe &probe, const std::vector<std::string> &) {
    if (probe.insertedAt < 0)
        return Fail("restyle before insert");
    const DWORD until = GetTickCount() + 10000;
    LRESULT styled = ViewValue(probe, sci::GetEndStyled);
    while (styled <= probe.insertedAt) {
        if (GetTickCount() > until)
            return Fail("the editor did not restyle the edit (styled to " + std::to_string(styled) + ")");
        Sleep(50);
        styled = ViewValue(probe, sci::GetEndStyled);
    }
    ViewValue(probe, sci::Colourise, WPARAM(styled), -1);
    return true;
}

bool Fold(Probe &probe, const std::vector<std::string> &) {
    const LRESULT lines = ViewValue(probe, sci::GetLineCount);
    for (LRESULT line = 0; line + 1 < lines; line++) {
        const LRESULT level = ViewValue(probe, sci::GetFoldLevel, WPARAM(line));
        const LRESULT next = ViewValue(probe, sci::GetFoldLevel, WPARAM(line + 1));
        if (!(level & sci::FoldLevelHeaderFlag) ||
            (next & sci::FoldLevelNumberMask) <= (level & sci::FoldLevelNumberMask))
            continue;
        const std::string where = "fold header on line " + std::to_string(line + 1);
        if (!ViewValue(probe, sci::GetFoldExpanded, WPARAM(line)) ||
            !ViewValue(probe, sci::GetLineVisible, WPARAM(line + 1)))
            return Fail(where + " is not expanded before the toggle");
        ViewValue(probe, sci::ToggleFold, WPARAM(line));
        if (ViewValue(probe, sci::GetFoldExpanded, WPARAM(line)) ||
            ViewValue(probe, sci::GetLineVisible, WPARAM(line + 1)))
            return Fail(where + ": the toggle left the line under it shown");
        ViewValue(probe, sci::ToggleFold, WPARAM(line));
        if (!ViewValue(probe, sci::GetFoldExpanded, WPARAM(line)) ||
            !ViewValue(probe, sci::GetLineVisible, WPARAM(line + 1)))
            return Fail(where + ": the second toggle left the line under it hidden");
        std::printf("folded and unfolded line %ld\n", long(line + 1));
        return true;
    }
    return Fail("no fold header with lines under it");
}

/// Picks the menu command and waits for the About box it shows.
bool ShowAbout(Probe &probe, const std::string &command, Dialog &box) {
    // The command shows a modal box from inside the editor's message handler, so post it.
    PostMessageW(probe.editor.main, WM_COMMAND, WPARAM(std::atoi(command.c_str())), 0);
    const DWORD until = GetTickCount() + 10000;
    for (;;) {
        const std::vector<Dialog> dialogs = OpenDialogs();
        if (!dialogs.empty() && dialogs[0].caption != "About tintworks")
            return ReportDialogs(dialogs);
        if (!dialogs.empty()) {
            box = dialogs[0];
            std::printf("About box:\n");
            for (const std::string &text : box.texts)
                std::printf("%s\n", text.c_str());
            return true;
        }
        if (GetTickCount() > until)
            return Fail("no About box after menu command " + command);
        Sleep(50);
    }
}

/// Answers every open dialog box with OK and waits until they are gone.
bool Dismiss(Probe &, const std::vector<std::string> &) {
    const DWORD until = GetTickCount() + 10000;
    for (std::vector<Dialog> dialogs = OpenDialogs(); !dialogs.empty(); dialogs = OpenDialogs()) {
        if (GetTickCount() > until)
            return Fail("a dialog box did not close");
        for (const Dialog &dialog : dialogs)
            PostMessageW(dialog.window, WM_COMMAND, IDOK, 0);
        Sleep(100);
    }
    return true;
}

bool About(Probe &probe, const std::vector<std::string> &args) {
    Dialog box;
    return ShowAbout(probe, args[0], box) && Dismiss(probe, args);
}

bool AboutShown(Probe &probe, const std::vector<std::string> &args) {
    Dialog box;
    return ShowAbout(probe, args[0], box);
}

bool CodePage(Probe &probe, const std::vector<std::string> &) {
    const LRESULT original = ViewValue(probe, sci::GetCodePage);
    ViewValue(probe, sci::SetCodePage, 0);
    Sleep(200);
    ViewValue(probe, sci::SetCodePage, WPARAM(original));
    Sleep(200);
    if (WaitForSingleObject(probe.editor.process, 0) != WAIT_TIMEOUT)
        return Fail("the editor ended on the code-page change");
    std::printf("code page %ld, then 0, then %ld again\n", long(original),
                long(ViewValue(probe, sci::GetCodePage)));
    return ReportDialogs(OpenDialogs());
}

bool Theme(Probe &probe, const std::vector<std::string> &) {
    LRESULT version = 0, background = 0, dark = 0;
    if (!Send(probe.editor.main, npp::GetVersion, 0, 0, version) ||
        !Send(probe.editor.main, npp::GetDefaultBackground, 0, 0, background) ||
        !Send(probe.editor.main, npp::IsDarkModeEnabled, 0, 0, dark))
        return Fail("the editor did not answer");
    const unsigned colour = unsigned(background);
    std::printf("version %ld.%ld background %02X%02X%02X dark %ld\n", long(HIWORD(version)),
                long(LOWORD(version)), colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff,
                long(dark));
    return true;
}

bool Saved(Probe &probe, const std::vector<std::string> &) {
    ViewValue(probe, sci::SetSavePoint);
    return true;
}

/// The current document's language type and the editor's name for it.
bool CurrentLanguage(Probe &probe, LRESULT &type, std::string &name) {
    RemoteBuffer buffer(probe.editor.process, 4 + 2 * 256);
    int32_t answered = -1;
    LRESULT ignored = 0;
    if (!buffer.Valid() || !Send(probe.editor.main, npp::GetCurrentLangType, 0, buffer.Address(), ignored) ||
        !buffer.Read(0, &answered, sizeof(answered)))
        return Fail("the editor did not say the current language");
    type = answered;
    LRESULT length = 0;
    if (!Send(probe.editor.main, npp::GetLanguageName, WPARAM(type), 0, length) || length < 0 ||
        length > 255 ||
        !Send(probe.editor.main, npp::GetLanguageName, WPARAM(type), buffer.Address(4), ignored))
        return Fail("the editor did not name language " + std::to_string(type));
    std::wstring wide(size_t(length), L'\0');
    if (length > 0 && !buffer.Read(4, &wide[0], size_t(length) * 2))
        return Fail("cannot read the language's name");
    name = Utf8(wide);
    return true;
}

bool Language(Probe &probe, const std::vector<std::string> &args) {
    LRESULT type = 0;
    std::string name;
    if (!CurrentLanguage(probe, type, name))
        return false;
    std::printf("language %ld %s\n", long(type), name.c_str());
    return args[0] == "-" || name == args[0] ||
           Fail("the language is \"" + name + "\", not \"" + args[0] + "\"");
}

bool PlainText(Probe &probe, const std::vector<std::string> &) {
    LRESULT buffer = 0, set = 0;
    return (Send(probe.editor.main, npp::GetCurrentBufferId, 0, 0, buffer) &&
            Send(probe.editor.main, npp::SetBufferLangType, WPARAM(buffer), 0, set) && set) ||
           Fail("the editor did not take plain text");
}

bool Tab(Probe &probe, const std::vector<std::string> &args) {
    const LRESULT position = ViewValue(probe, sci::PositionFromLine, WPARAM(std::atoi(args[0].c_str()) - 1));
    if (position < 0)
        return Fail("no line " + args[0]);
    ViewValue(probe, sci::GotoPos, WPARAM(position));
    const LRESULT before = ViewValue(probe, sci::GetLength);
    ViewValue(probe, sci::Tab);
    const LRESULT inserted = ViewValue(probe, sci::GetLength) - before;
    std::string text;
    for (LRESULT i = 0; i < inserted && i < 64; i++) {
        const char ch = char(ViewValue(probe, sci::GetCharAt, WPARAM(position + i)));
        text += ch == '\t' ? "\\t" : ch == ' ' ? "\\s" : std::string(1, ch);
    }
    std::printf("tab inserted %s usetabs %ld\n", text.c_str(), long(ViewValue(probe, sci::GetUseTabs)));
    ViewValue(probe, sci::Undo);
    return true;
}

bool Colours(Probe &probe, const std::vector<std::string> &) {
    LRESULT background = 0;
    if (!Send(probe.editor.main, npp::GetDefaultBackground, 0, 0, background))
        return Fail("the editor did not answer");
    auto hex = [](LRESULT colorref) {
        char text[8];
        const unsigned c = unsigned(colorref);
        std::snprintf(text, sizeof(text), "%02X%02X%02X", c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
        return std::string(text);
    };
    std::printf("background %s\n", hex(background).c_str());
    for (int style = 0; style < 32; style++)
        std::printf("%d %s %s\n", style, hex(ViewValue(probe, sci::StyleGetFore, WPARAM(style))).c_str(),
                    hex(ViewValue(probe, sci::StyleGetBack, WPARAM(style))).c_str());
    return true;
}

bool Close(Probe &probe, const std::vector<std::string> &args) {
    PostMessageW(probe.editor.main, WM_CLOSE, 0, 0);
    const DWORD until = GetTickCount() + DWORD(std::atoi(args[0].c_str())) * 1000;
    while (WaitForSingleObject(probe.editor.process, 100) == WAIT_TIMEOUT) {
        if (!ReportDialogs(OpenDialogs()))
            return false;
        if (GetTickCount() > until)
            return Fail("the editor is still running " + args[0] + " s after WM_CLOSE");
    }
    DWORD code = 0;
    GetExitCodeProcess(probe.editor.process, &code);
    std::printf("editor closed, exit code %lu\n", static_cast<unsigned long>(code));
    return code == 0 || Fail("exit code " + std::to_string(code));
}

bool Pause(Probe &, const std::vector<std::string> &args) {
    Sleep(DWORD(std::atoi(args[0].c_str())));
    return true;
}

bool Command(Probe &probe, const std::vector<std::string> &args) {
    PostMessageW(probe.editor.main, WM_COMMAND, WPARAM(std::atoi(args[0].c_str())), 0);
    Sleep(300);
    return ReportDialogs(OpenDialogs());
}

BOOL CALLBACK FindPanelTree(HWND child, LPARAM found) {
    wchar_t name[64] = {};
    GetClassNameW(GetParent(child), name, 64);
    if (std::wstring(name) != L"tintworksOutlinePanel")
        return TRUE;
    GetClassNameW(child, name, 64);
    if (std::wstring(name) != WC_TREEVIEWW)
        return TRUE;
    *reinterpret_cast<HWND *>(found) = child;
    return FALSE;
}

/// The tree of the outline panel, or null: the host docks the panel deep in its own windows.
HWND PanelTree(Probe &probe) {
    HWND tree = nullptr;
    EnumChildWindows(probe.editor.main, FindPanelTree, LPARAM(&tree));
    return tree;
}

struct TreeRow {
    HTREEITEM item;
    int depth;
    std::string label;
};

/// Reads the rows from `item` and its later siblings on, each followed by its children,
/// through `buffer` in the editor's process.
bool ReadRows(HWND tree, RemoteBuffer &buffer, HTREEITEM item, int depth, std::vector<TreeRow> &rows) {
    constexpr size_t textAt = 256, room = 512;
    for (; item;) {
        TVITEMW read = {};
        read.mask = TVIF_TEXT;
        read.hItem = item;
        read.pszText = reinterpret_cast<wchar_t *>(buffer.Address(textAt));
        read.cchTextMax = int(room);
        LRESULT answered = 0;
        wchar_t text[room] = {};
        if (!buffer.Write(0, &read, sizeof(read)) ||
            !Send(tree, TVM_GETITEMW, 0, buffer.Address(), answered) || !answered ||
            !buffer.Read(textAt, text, sizeof(text)))
            return Fail("cannot read a row of the tree");
        text[room - 1] = L'\0';
        rows.push_back(TreeRow{item, depth, Utf8(text)});
        LRESULT child = 0, next = 0;
        if (!Send(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(item), child) ||
            (child && !ReadRows(tree, buffer, HTREEITEM(child), depth + 1, rows)) ||
            !Send(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(item), next))
            return false;
        item = HTREEITEM(next);
    }
    return true;
}

/// Every row of `tree` in the order drawn.
bool ReadTree(Probe &probe, HWND tree, std::vector<TreeRow> &rows) {
    RemoteBuffer buffer(probe.editor.process, 256 + 512 * sizeof(wchar_t));
    if (!buffer.Valid())
        return Fail("no buffer in the editor's process");
    LRESULT first = 0;
    if (!Send(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0, first))
        return Fail("the tree did not answer");
    return ReadRows(tree, buffer, HTREEITEM(first), 0, rows);
}

bool Tree(Probe &probe, const std::vector<std::string> &) {
    HWND tree = PanelTree(probe);
    if (!tree)
        return Fail("no outline panel");
    std::vector<TreeRow> rows;
    if (!ReadTree(probe, tree, rows))
        return false;
    for (const TreeRow &row : rows)
        std::printf("%s%s\n", std::string(size_t(row.depth) * 2, ' ').c_str(), row.label.c_str());
    return true;
}

bool TreeColours(Probe &probe, const std::vector<std::string> &) {
    HWND tree = PanelTree(probe);
    LRESULT background = 0, text = 0;
    if (!tree || !Send(tree, TVM_GETBKCOLOR, 0, 0, background) || !Send(tree, TVM_GETTEXTCOLOR, 0, 0, text))
        return Fail("no outline panel");
    // -1: the system's colours, which the tree then draws with.
    if (background == -1)
        background = LRESULT(GetSysColor(COLOR_WINDOW));
    if (text == -1)
        text = LRESULT(GetSysColor(COLOR_WINDOWTEXT));
    const unsigned back = unsigned(background), fore = unsigned(text);
    std::printf("background %02X%02X%02X text %02X%02X%02X\n", back & 0xff, (back >> 8) & 0xff,
                (back >> 16) & 0xff, fore & 0xff, (fore >> 8) & 0xff, (fore >> 16) & 0xff);
    return true;
}

bool Click(Probe &probe, const std::vector<std::string> &args) {
    HWND tree = PanelTree(probe);
    if (!tree)
        return Fail("no outline panel");
    std::vector<TreeRow> rows;
    if (!ReadTree(probe, tree, rows))
        return false;
    for (const TreeRow &row : rows) {
        if (row.label != args[0])
            continue;
        // TVM_GETITEMRECT takes the item in the rectangle it fills.
        RemoteBuffer buffer(probe.editor.process, sizeof(RECT));
        RECT rect = {};
        std::memcpy(&rect, &row.item, sizeof(row.item));
        LRESULT answered = 0;
        Send(tree, TVM_ENSUREVISIBLE, 0, LPARAM(row.item), answered);
        if (!buffer.Valid() || !buffer.Write(0, &rect, sizeof(rect)) ||
            !Send(tree, TVM_GETITEMRECT, TRUE, buffer.Address(), answered) || !answered ||
            !buffer.Read(0, &rect, sizeof(rect)))
            return Fail("no place of row " + args[0]);
        const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, point);
        PostMessageW(tree, WM_LBUTTONUP, 0, point);
        Sleep(200);
        return true;
    }
    return Fail("no row " + args[0] + " in the outline panel");
}

/// The document's text, read through a buffer in the editor's process.
bool DocumentText(Probe &probe, std::string &text) {
    const LRESULT length = ViewValue(probe, sci::GetLength);
    RemoteBuffer buffer(probe.editor.process, size_t(length) + 1);
    text.assign(size_t(length) + 1, '\0');
    if (!buffer.Valid() || ViewValue(probe, sci::GetText, WPARAM(length + 1), buffer.Address()) < 0 ||
        !buffer.Read(0, &text[0], text.size()))
        return Fail("cannot read the document's text");
    text.resize(size_t(length));
    return true;
}

bool FindInDocument(Probe &probe, const std::string &what, LRESULT &position) {
    std::string text;
    if (!DocumentText(probe, text))
        return false;
    const size_t found = text.find(Unescape(what));
    if (found == std::string::npos)
        return Fail("no \"" + what + "\" in the document");
    position = LRESULT(found);
    return true;
}

bool CaretAt(Probe &probe, const std::vector<std::string> &args) {
    LRESULT position = 0;
    if (!FindInDocument(probe, args[0], position))
        return false;
    ViewValue(probe, sci::GotoPos, WPARAM(position));
    return true;
}

bool ExpectLine(Probe &probe, const std::vector<std::string> &args) {
    const LRESULT wanted = std::atoi(args[0].c_str());
    const DWORD until = GetTickCount() + 5000;
    for (;;) {
        const LRESULT line =
            ViewValue(probe, sci::LineFromPosition, WPARAM(ViewValue(probe, sci::GetCurrentPos))) + 1;
        if (line == wanted) {
            std::printf("caret on line %ld\n", long(line));
            return true;
        }
        if (GetTickCount() > until)
            return Fail("the caret is on line " + std::to_string(line) + ", not " + args[0]);
        Sleep(100);
    }
}

bool Title(Probe &probe, const std::vector<std::string> &) {
    wchar_t title[1024] = {};
    GetWindowTextW(probe.editor.main, title, 1024);
    std::string file = Utf8(title);
    file = file.substr(0, file.rfind(" - Notepad++"));
    std::printf("title %s\n", file.c_str());
    return true;
}

/// Asks tintworks, through the editor, for the text of the last tip it showed.
bool LastTip(Probe &probe, std::string &tip) {
    const std::wstring module = L"tintworks.dll";
    constexpr size_t questionAt = 64, answerAt = 128, room = 4096;
    RemoteBuffer buffer(probe.editor.process, answerAt + room);
    struct Question {
        long question;
        const wchar_t *asker;
        void *data;
    } question = {1, nullptr, reinterpret_cast<void *>(buffer.Address(answerAt))};
    const char nothing = '\0';
    LRESULT answered = 0;
    if (!buffer.Valid() || !buffer.Write(0, module.c_str(), (module.size() + 1) * sizeof(wchar_t)) ||
        !buffer.Write(questionAt, &question, sizeof(question)) || !buffer.Write(answerAt, &nothing, 1) ||
        !Send(probe.editor.main, npp::MessageToPlugin, WPARAM(buffer.Address()), buffer.Address(questionAt),
              answered))
        return Fail("cannot ask tintworks for its tip");
    std::string text(room, '\0');
    if (!buffer.Read(answerAt, &text[0], room))
        return Fail("cannot read the answer");
    text.resize(std::strlen(text.c_str()));
    tip = text;
    return true;
}

bool PrintTip(Probe &probe) {
    std::string tip;
    if (!LastTip(probe, tip))
        return false;
    std::printf("tip:\n%s\n", tip.c_str());
    return true;
}

bool Tip(Probe &probe, const std::vector<std::string> &) {
    std::printf("tip %s\n", ViewValue(probe, sci::CallTipActive) ? "shown" : "not shown");
    return PrintTip(probe);
}

bool Dwell(Probe &probe, const std::vector<std::string> &args) {
    LRESULT position = 0;
    if (!FindInDocument(probe, args[0], position))
        return false;
    const LRESULT middle = position + LRESULT(Unescape(args[0]).size() / 2);
    ViewValue(probe, sci::CallTipCancel);
    ViewValue(probe, sci::ScrollRange, WPARAM(middle), middle);
    POINT point = {LONG(ViewValue(probe, sci::PointXFromPosition, 0, middle)) + 2,
                   LONG(ViewValue(probe, sci::PointYFromPosition, 0, middle)) +
                       LONG(ViewValue(probe, sci::TextHeight, 0)) / 2};
    const LPARAM client = MAKELPARAM(point.x, point.y);
    ClientToScreen(probe.editor.view, &point);
    // The pointer moves there, as a user's would, and rests.
    SetCursorPos(point.x - 3, point.y);
    PostMessageW(probe.editor.view, WM_MOUSEMOVE, 0, MAKELPARAM(LOWORD(client) - 3, HIWORD(client)));
    Sleep(50);
    SetCursorPos(point.x, point.y);
    PostMessageW(probe.editor.view, WM_MOUSEMOVE, 0, client);
    const DWORD until = GetTickCount() + 3000;
    while (!ViewValue(probe, sci::CallTipActive)) {
        if (GetTickCount() > until) {
            std::printf("no tip\n");
            return true;
        }
        Sleep(50);
    }
    return PrintTip(probe);
}

/// Microseconds since an arbitrary start.
double Microseconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) * 1e6 / double(frequency.QuadPart);
}

bool Keystrokes(Probe &probe, const std::vector<std::string> &args) {
    const LRESULT position = ViewValue(probe, sci::PositionFromLine, WPARAM(std::atoi(args[0].c_str()) - 1));
    const int count = std::atoi(args[1].c_str());
    if (position < 0 || count <= 0)
        return Fail("no line " + args[0] + " or no count");
    RemoteBuffer buffer(probe.editor.process, 2);
    if (!buffer.Valid() || !buffer.Write(0, "x", 2))
        return Fail("no buffer in the editor's process");
    ViewValue(probe, sci::GotoPos, WPARAM(position));
    Sleep(500);
    std::vector<double> times;
    for (int i = 0; i < count; i++) {
        const double start = Microseconds();
        if (i % 2 == 0)
            ViewValue(probe, sci::InsertText, WPARAM(position), buffer.Address());
        else
            ViewValue(probe, sci::DeleteRange, WPARAM(position), 1);
        // The editor restyles when it paints, after the edit's message returned.
        while (ViewValue(probe, sci::GetEndStyled) <= position) {
            if (Microseconds() - start > 10e6)
                return Fail("no restyle within 10 s");
        }
        times.push_back(Microseconds() - start);
        Sleep(20);
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double time : times)
        sum += time;
    std::printf("keystrokes %d median %.0f us mean %.0f us slowest %.0f us\n", count,
                sorted[sorted.size() / 2], sum / double(times.size()), sorted.back());
    return true;
}

/// The longest the editor took to answer a message asked every few milliseconds for
/// `milliseconds`: the longest spell it was busy with something else.
double LongestWait(Probe &probe, double milliseconds) {
    double slowest = 0;
    const double until = Microseconds() + milliseconds * 1000;
    while (Microseconds() < until) {
        const double start = Microseconds();
        ViewValue(probe, sci::GetLength);
        slowest = std::max(slowest, Microseconds() - start);
        Sleep(2);
    }
    return slowest;
}

bool Busy(Probe &probe, const std::vector<std::string> &args) {
    PostMessageW(probe.editor.main, WM_COMMAND, WPARAM(std::atoi(args[0].c_str())), 0);
    std::printf("busy %.0f us\n", LongestWait(probe, 2000));
    return true;
}

bool PauseLatency(Probe &probe, const std::vector<std::string> &args) {
    const LRESULT position = ViewValue(probe, sci::GetCurrentPos);
    RemoteBuffer buffer(probe.editor.process, 2);
    if (!buffer.Valid() || !buffer.Write(0, "x", 2))
        return Fail("no buffer in the editor's process");
    ViewValue(probe, sci::InsertText, WPARAM(position), buffer.Address());
    Sleep(DWORD(std::atoi(args[0].c_str())));
    const double slowest = LongestWait(probe, 1000);
    ViewValue(probe, sci::DeleteRange, WPARAM(position), 1);
    std::printf("pause latency %.0f us\n", slowest);
    return true;
}

/// The plug-ins' indicators on at `position`: bits 9 and up of the component's mask.
std::string SquigglesAt(Probe &probe, LRESULT position) {
    const unsigned long mask =
        static_cast<unsigned long>(ViewValue(probe, sci::IndicatorAllOnFor, WPARAM(position)));
    std::string numbers;
    for (int indicator = 9; indicator < 32; indicator++) {
        if (mask & (1ul << indicator))
            numbers += " " + std::to_string(indicator);
    }
    return numbers;
}

bool Squiggle(Probe &probe, const std::vector<std::string> &args) {
    LRESULT position = 0;
    if (!FindInDocument(probe, args[0], position))
        return false;
    // The plug-in checks after a pause in typing.
    const DWORD until = GetTickCount() + 3000;
    std::string numbers = SquigglesAt(probe, position);
    while (numbers.empty() && GetTickCount() < until) {
        Sleep(100);
        numbers = SquigglesAt(probe, position);
    }
    std::printf(numbers.empty() ? "no squiggle\n" : "squiggle%s\n", numbers.c_str());
    return true;
}

bool Type(Probe &probe, const std::vector<std::string> &args) {
    LRESULT position = 0;
    if (!FindInDocument(probe, args[2], position))
        return false;
    const int count = std::atoi(args[0].c_str());
    const DWORD gap = DWORD(std::atoi(args[1].c_str()));
    ViewValue(probe, sci::GotoPos, WPARAM(position));
    LARGE_INTEGER frequency, before, after;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    for (int i = 0; i < count; i++) {
        LRESULT ignored = 0;
        QueryPerformanceCounter(&before);
        if (!Send(probe.editor.view, WM_CHAR, WPARAM('x'), 0, ignored))
            return Fail("the view did not take a key");
        QueryPerformanceCounter(&after);
        times.push_back(double(after.QuadPart - before.QuadPart) * 1e6 / double(frequency.QuadPart));
        if (gap)
            Sleep(gap);
    }
    for (int i = 0; i < count; i++)
        ViewValue(probe, sci::Undo);
    if (times.empty())
        return true;
    double total = 0;
    for (double time : times)
        total += time;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("keystroke median %.0f us mean %.0f us over %d\n", sorted[sorted.size() / 2],
                total / double(times.size()), count);
    return true;
}

struct Step {
    const char *name;
    size_t arguments;
    bool needsEditor;
    bool (*run)(Probe &probe, const std::vector<std::string> &args);
};

const Step steps[] = {
    {"ready", 1, false, Ready},
    {"no-dialog", 0, false, NoDialog},
    {"open", 1, true, Open},
    {"dump", 1, true, Dump},
    {"listing", 1, true, Listing},
    {"insert", 2, true, Insert},
    {"restyle", 0, true, Restyle},
    {"fold", 0, true, Fold},
    {"about", 1, true, About},
    {"show-about", 1, true, AboutShown},
    {"dismiss", 0, false, Dismiss},
    {"codepage", 0, true, CodePage},
    {"theme", 0, true, Theme},
    {"saved", 0, true, Saved},
    {"close", 1, true, Close},
    {"sleep", 1, false, Pause},
    {"command", 1, true, Command},
    {"tree", 0, true, Tree},
    {"tree-colours", 0, true, TreeColours},
    {"click", 1, true, Click},
    {"caret-at", 1, true, CaretAt},
    {"expect-line", 1, true, ExpectLine},
    {"title", 0, true, Title},
    {"dwell", 1, true, Dwell},
    {"tip", 0, true, Tip},
    {"language", 1, true, Language},
    {"plain-text", 0, true, PlainText},
    {"tab", 1, true, Tab},
    {"colours", 0, true, Colours},
    {"keystrokes", 2, true, Keystrokes},
    {"pause-latency", 1, true, PauseLatency},
    {"busy", 1, true, Busy},
    {"squiggle", 1, true, Squiggle},
    {"type", 3, true, Type},
};

}  // namespace

int main(int argc, char **argv) {
    // Plain line feeds: the test reads this output on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    Probe probe;
    for (int i = 1; i < argc;) {
        const Step *step = nullptr;
        for (const Step &candidate : steps)
            if (std::string(argv[i]) == candidate.name)
                step = &candidate;
        if (!step || size_t(argc - i - 1) < step->arguments) {
            Fail(std::string("unknown step or missing arguments: ") + argv[i]);
            return 2;
        }
        const std::vector<std::string> args(argv + i + 1, argv + i + 1 + step->arguments);
        if (step->needsEditor && !probe.editor.process && !FindEditor(probe.editor)) {
            Fail(std::string("no editor window for ") + step->name);
            return 1;
        }
        if (!step->run(probe, args))
            return 1;
        i += 1 + int(step->arguments);
    }
    return 0;
}
