#include "FactoryInterface.h"

namespace {

/// The minor release in the digit encoding: its first digit, as 66 (7.6.6) is 6 and 7 (7.7)
/// is 7; 0 stays 0.
uint32_t MinorRelease(uint32_t minorDigits) {
    while (minorDigits >= 10)
        minorDigits /= 10;
    return minorDigits;
}

}  // namespace

FactoryInterface FactoryInterfaceFor(uint32_t versionAnswer) {
    const uint32_t major = versionAnswer >> 16;
    const uint32_t minor = MinorRelease(versionAnswer & 0xFFFF);
    const bool scintilla4 = (major == 7 && minor >= 7) || (major == 8 && minor <= 3);
    return scintilla4 ? FactoryInterface::Fifth : FactoryInterface::First;
}
