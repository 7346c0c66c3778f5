// Our declarations of the host editor's records that its plug-in functions exchange.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "PluginExport.h"

/// What the host hands to setInfo, by value: its main window, then its two editing views.
struct HostInfo {
    HWND mainWindow;
    HWND primaryView;
    HWND secondaryView;
};

/// A key that picks a menu command; the user can change it in the host's shortcut settings,
/// and the host drops one that clashes with its own.
struct ShortcutKey {
    bool control;
    bool alt;
    bool shift;
    unsigned char key;  // a virtual-key code
};

/// A notification from the host or from one of its editing views: the window header, then
/// the editing component's fields, of which the plug-in reads the first few. Positions are
/// the pointer's width in the 64-bit host and 32 bits in every 32-bit one.
struct HostNotification {
    NMHDR header;  // code: the notification; hwndFrom: the view, or the main window
    intptr_t position;
    int character;
    int modifiers;
    int modificationType;
    const char *text;
    intptr_t length;
    intptr_t linesAdded;
    int message;
    uintptr_t wParam;
    intptr_t lParam;
    intptr_t line;
    int foldLevelNow;
    int foldLevelPrevious;
    int margin;
    int listType;
    int x;
    int y;
};

/// What the host forwards to messageProc from another plug-in (or any window) that asks
/// this one something: the question's number, the asker's module name and its data.
struct PluginQuestion {
    long question;
    const wchar_t *asker;
    void *data;
};

/// A docking panel as the host registers it. The texts must outlive the panel.
struct DockingPanelData {
    HWND client;                // our window, which the host puts into its dock
    const wchar_t *name;        // the panel's caption
    int commandIndex;           // the index of the command that toggles the panel
    UINT mask;                  // dockingRight and other placement flags
    HICON tabIcon;              // null: none
    const wchar_t *extraInfo;   // a second caption text, or null
    RECT floatingRect;          // where it floats, filled in by the host
    int previousContainer;      // filled in by the host; -1 at first
    const wchar_t *moduleName;  // the DLL's file name, by which the host remembers the panel
};

/// DockingPanelData::mask: docked on the right at first.
constexpr UINT dockingRight = 1u << 28;

/// What a menu item calls when the user picks it.
typedef void(TW_HOST_CALL *MenuCommandFunction)();

constexpr int menuCommandNameLength = 64;

/// One menu command in the host's layout. The host fills in `commandId` after it read
/// the table, so tables of these live in writable storage.
struct MenuCommand {
    wchar_t itemName[menuCommandNameLength];  // UTF-16, zero-padded; empty: a separator
    MenuCommandFunction function;
    int32_t commandId;
    bool initiallyChecked;
    ShortcutKey *shortcut;  // null: no shortcut
};

static_assert(sizeof(wchar_t) == 2, "the host's texts are UTF-16");
static_assert(offsetof(MenuCommand, function) == 2 * menuCommandNameLength, "host layout");
static_assert(offsetof(MenuCommand, commandId) == offsetof(MenuCommand, function) + sizeof(void *),
              "host layout");
static_assert(offsetof(MenuCommand, initiallyChecked) == offsetof(MenuCommand, commandId) + 4, "host layout");
// The one-byte check flag is padded up to the pointer that follows it.
static_assert(offsetof(MenuCommand, shortcut) ==
                  ((offsetof(MenuCommand, initiallyChecked) + sizeof(void *)) & ~(sizeof(void *) - 1)),
              "host layout");
static_assert(sizeof(ShortcutKey) == 4, "host layout");
static_assert(offsetof(HostNotification, position) == sizeof(NMHDR), "host layout");
