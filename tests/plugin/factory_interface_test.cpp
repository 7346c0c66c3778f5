// Which interface the catalogue's factories serve, from the editor's NPPM_GETNPPVERSION
// answer: MAKELONG(minor digits, major).
#include <gtest/gtest.h>

#include <cstdint>

#include "FactoryInterface.h"

namespace {

constexpr uint32_t Answer(uint32_t major, uint32_t minorDigits) {
    return major << 16 | minorDigits;
}

struct ReleaseCase {
    const char *release;
    uint32_t answer;
    FactoryInterface expected;
};

// Releases 7.7 up to 8.3.x carry the editing component that calls the fourth and fifth
// interfaces' slots; the digit encoding makes 7.6.6 (66) larger than 7.7 (7).
const ReleaseCase releaseCases[] = {
    {"7.6.6", Answer(7, 66), FactoryInterface::First},
    {"7.6", Answer(7, 6), FactoryInterface::First},
    {"7.0", Answer(7, 0), FactoryInterface::First},
    {"6.9.2", Answer(6, 92), FactoryInterface::First},
    {"7.7", Answer(7, 7), FactoryInterface::Fifth},
    {"7.7.1", Answer(7, 71), FactoryInterface::Fifth},
    {"7.8.9", Answer(7, 89), FactoryInterface::Fifth},
    {"7.9.5", Answer(7, 95), FactoryInterface::Fifth},
    {"8.0", Answer(8, 0), FactoryInterface::Fifth},
    {"8.1.9.3", Answer(8, 193), FactoryInterface::Fifth},
    {"8.3", Answer(8, 3), FactoryInterface::Fifth},
    {"8.3.3", Answer(8, 33), FactoryInterface::Fifth},
    {"8.4", Answer(8, 4), FactoryInterface::First},
    {"8.4.9", Answer(8, 49), FactoryInterface::First},
    {"8.9.7", Answer(8, 97), FactoryInterface::First},
    {"9.0", Answer(9, 0), FactoryInterface::First},
    // No editor, or an answer that is no release of it.
    {"no answer", 0, FactoryInterface::First},
    {"minor only", Answer(0, 33), FactoryInterface::First},
    {"all bits", 0xFFFFFFFFu, FactoryInterface::First},
    {"major 0x8000", Answer(0x8008, 33), FactoryInterface::First},
    {"major 70", Answer(70, 7), FactoryInterface::First},
};

TEST(FactoryInterfaceTest, AdaptersOnlyForTheReleasesOfTheFourthComponent) {
    for (const ReleaseCase &c : releaseCases)
        EXPECT_EQ(FactoryInterfaceFor(c.answer), c.expected) << c.release;
}

}  // namespace
