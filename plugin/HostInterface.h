// Our declarations of the host editor's records that its plug-in functions exchange.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "PluginExport.h"

/// What the host hands to setInfo, by value: its main window, then its two editing views.
/// The library keeps only the main window.
struct HostInfo {
    HWND mainWindow;
    HWND primaryView;
    HWND secondaryView;
};

/// The host's shortcut record; the library offers no shortcut and never looks inside one.
struct ShortcutKey;

/// A notification from the host; the library ignores them all.
struct HostNotification;

/// What a menu item calls when the user picks it.
typedef void(TW_HOST_CALL *MenuCommandFunction)();

constexpr int menuCommandNameLength = 64;

/// One menu command in the host's layout. The host fills in `commandId` after it read
/// the table, so tables of these live in writable storage.
struct MenuCommand {
    wchar_t itemName[menuCommandNameLength];  // UTF-16, zero-padded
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
