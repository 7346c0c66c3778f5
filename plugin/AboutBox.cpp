#include "AboutBox.h"

#include "HostPlugin.h"

namespace {

const wchar_t aboutCaption[] = L"About tintworks";

const wchar_t aboutText[] =
    L"tintworks - syntax highlighting lexer package\n"
    L"Makefile lexer\n"
    L"MIB/ASN.1 lexer\n"
    L"\n"
    L"Version: 1.1.0.0\n"
    L"\n"
    L"Copyright (c) 2026 the tintworks developers";

}  // namespace

void TW_HOST_CALL showAbout() {
    // Without the host's window there is nothing to own the box, so nothing is shown.
    if (!hostWindow)
        return;
    MessageBoxW(hostWindow, aboutText, aboutCaption, MB_OK);
}
