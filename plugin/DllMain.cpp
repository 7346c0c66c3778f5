#include <windows.h>

// The library keeps no per-process or per-thread state, so every notification succeeds.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
