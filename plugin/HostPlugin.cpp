#include "HostPlugin.h"

#include "AboutBox.h"
#include "ConfigurationInstall.h"
#include "FactoryInterface.h"
#include "HostMessages.h"
#include "LexerCatalogue.h"

HWND hostWindow = nullptr;

namespace {

constexpr int commandCount = 1;

// Writable: the host stores each command's menu id in its record.
MenuCommand commandTable[commandCount] = {
    {L"About", showAbout, 0, false, nullptr},
};

}  // namespace

void TW_HOST_CALL setInfo(HostInfo info) {
    hostWindow = info.mainWindow;
    // A window that is not the editor's answers 0, which keeps the first interface.
    const LRESULT version = hostWindow ? SendMessageW(hostWindow, hostGetVersion, 0, 0) : 0;
    ServeFactoryInterface(FactoryInterfaceFor(uint32_t(version)));
    // The editor reads our configuration file right after this call and refuses the
    // plug-in without one.
    InstallConfiguration(hostWindow);
}

const wchar_t *TW_HOST_CALL getName() {
    return L"tintworks";
}

MenuCommand *TW_HOST_CALL getFuncsArray(int *count) {
    *count = commandCount;
    return commandTable;
}

void TW_HOST_CALL beNotified(HostNotification *) {}

LRESULT TW_HOST_CALL messageProc(UINT, WPARAM, LPARAM) {
    return 1;
}

BOOL TW_HOST_CALL isUnicode() {
    return TRUE;
}
