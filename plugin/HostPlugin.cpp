#include "HostPlugin.h"

#include "AboutBox.h"
#include "ConfigurationInstall.h"
#include "FactoryInterface.h"
#include "HostMessages.h"
#include "LexerCatalogue.h"
#include "ViewMessages.h"
#include "editor/DocumentKnowledge.h"
#include "editor/EditorView.h"
#include "editor/HoverTips.h"
#include "editor/LanguageClaim.h"
#include "editor/Navigation.h"
#include "editor/OutlinePanel.h"
#include "editor/ProblemMarks.h"
#include "editor/ThemeFollow.h"

HWND hostWindow = nullptr;

namespace {

// The editor features; they live as long as the host has the plug-in loaded.
EditorWindows editor;
OutlinePanel outlinePanel;
DocumentKnowledge knowledge;
Navigation navigation;
HoverTips hoverTips;
ProblemMarks problemMarks;

void TW_HOST_CALL toggleOutline();
void TW_HOST_CALL goToDefinition() {
    navigation.GoToDefinition(editor, knowledge, hoverTips);
}
void TW_HOST_CALL goBack() {
    navigation.GoBack(editor);
}
void TW_HOST_CALL nextProblem() {
    problemMarks.Next(hoverTips);
}
void TW_HOST_CALL previousProblem() {
    problemMarks.Previous(hoverTips);
}
void TW_HOST_CALL toggleChecks();

// Alt+F12 and Alt+Shift+F12 at first; the user can change them.
ShortcutKey definitionKey = {false, true, false, VK_F12};
ShortcutKey backKey = {false, true, true, VK_F12};

// ORDER: the menu's. The outline stays first: the editor reopens a remembered panel by the
// index of its command. New commands go before About.
enum Command {
    CommandOutline,
    CommandDefinition,
    CommandBack,
    CommandNextProblem,
    CommandPreviousProblem,
    CommandChecks,
    CommandSeparator,
    CommandAbout,
    commandCount
};

// Writable: the host stores each command's menu id in its record.
MenuCommand commandTable[commandCount] = {
    {L"Outline", toggleOutline, 0, false, nullptr},
    {L"Go to definition", goToDefinition, 0, false, &definitionKey},
    {L"Go back", goBack, 0, false, &backKey},
    {L"Next problem", nextProblem, 0, false, nullptr},
    {L"Previous problem", previousProblem, 0, false, nullptr},
    {L"Check for problems", toggleChecks, 0, false, nullptr},
    {L"", nullptr, 0, false, nullptr},
    {L"About", showAbout, 0, false, nullptr},
};

void TW_HOST_CALL toggleOutline() {
    outlinePanel.Toggle(editor, knowledge, CommandOutline, commandTable[CommandOutline].commandId);
    outlinePanel.ProblemsChanged(problemMarks.Summary(), problemMarks.FirstPosition());
}
void TW_HOST_CALL toggleChecks() {
    problemMarks.Toggle();
}

}  // namespace

void TW_HOST_CALL setInfo(HostInfo info) {
    hostWindow = info.mainWindow;
    editor = EditorWindows{info.mainWindow, info.primaryView, info.secondaryView};
    // A window that is not the editor's answers 0, which keeps the first interface.
    const LRESULT version = hostWindow ? SendMessageW(hostWindow, hostGetVersion, 0, 0) : 0;
    ServeFactoryInterface(FactoryInterfaceFor(uint32_t(version)));
    // The editor reads our configuration file right after this call and refuses the
    // plug-in without one.
    InstallConfiguration(hostWindow);
    ThemeFollowStart(info.primaryView, info.secondaryView);
}

const wchar_t *TW_HOST_CALL getName() {
    return L"tintworks";
}

MenuCommand *TW_HOST_CALL getFuncsArray(int *count) {
    *count = commandCount;
    return commandTable;
}

void TW_HOST_CALL beNotified(HostNotification *notification) {
    if (!notification || !editor.main)
        return;
    switch (notification->header.code) {
        case hostReady:
            hoverTips.Start(editor);
            knowledge.Start(editor);
            FollowTheme(hostWindow);
            problemMarks.OnChecked(
                [] { outlinePanel.ProblemsChanged(problemMarks.Summary(), problemMarks.FirstPosition()); });
            problemMarks.Start(editor, commandTable[CommandChecks].commandId);
            break;
        case hostFileOpened:
            ClaimOnFileOpened(hostWindow, notification->header.idFrom);
            problemMarks.FilesChanged();
            break;
        case hostFileSaved:
            problemMarks.FilesChanged();
            break;
        case hostBufferActivated:
            // A claimed buffer changes its language before the features look at it.
            ClaimOnBufferActivated(hostWindow, notification->header.idFrom);
            ThemeOnViewChanged(hostWindow);
            outlinePanel.DocumentChanged();
            problemMarks.DocumentChanged();
            break;
        case hostLanguageChanged:
            ThemeOnViewChanged(hostWindow);
            outlinePanel.DocumentChanged();
            problemMarks.DocumentChanged();
            break;
        case hostDarkModeChanged:
            FollowTheme(hostWindow);
            outlinePanel.ThemeChanged();
            break;
        case hostShutdown:
            outlinePanel.Close();
            knowledge.Close();
            problemMarks.Close();
            break;
        case view::Modified:
            if (notification->modificationType & (view::modInsertText | view::modDeleteText)) {
                outlinePanel.TextChanged();
                problemMarks.TextChanged();
            }
            break;
        case view::DwellStart:
            // A problem's message comes before what the name under the mouse is.
            if (!problemMarks.Dwell(hoverTips, notification->header.hwndFrom,
                                    int32_t(notification->position)))
                hoverTips.Dwell(editor, knowledge, notification->header.hwndFrom,
                                int32_t(notification->position));
            break;
        case view::DwellEnd:
            hoverTips.DwellEnded(notification->header.hwndFrom);
            break;
        default:
            break;
    }
}

LRESULT TW_HOST_CALL messageProc(UINT message, WPARAM, LPARAM lParam) {
    if (message == hostMessageToPlugin && lParam)
        hoverTips.Answer(*reinterpret_cast<PluginQuestion *>(lParam));
    return 1;
}

BOOL TW_HOST_CALL isUnicode() {
    return TRUE;
}
