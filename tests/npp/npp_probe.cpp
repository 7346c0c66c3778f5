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
//   close SECONDS        close the editor; it must end with exit code 0 and no dialog box
//   sleep MILLISECONDS
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    if (!Send(probe.editor.main, npp::OpenFile, 0, buffer.Address(), opened) || !opened)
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

struct Step {
    const char *name;
    size_t arguments;
    bool needsEditor;
    bool (*run)(Probe &probe, const std::vector<std::string> &args);
};

const Step steps[] = {
    {"ready", 1, false, Ready},     {"no-dialog", 0, false, NoDialog},
    {"open", 1, true, Open},        {"dump", 1, true, Dump},
    {"listing", 1, true, Listing},  {"insert", 2, true, Insert},
    {"restyle", 0, true, Restyle},  {"fold", 0, true, Fold},
    {"about", 1, true, About},      {"show-about", 1, true, AboutShown},
    {"dismiss", 0, false, Dismiss}, {"codepage", 0, true, CodePage},
    {"theme", 0, true, Theme},      {"saved", 0, true, Saved},
    {"close", 1, true, Close},      {"sleep", 1, false, Pause},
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
