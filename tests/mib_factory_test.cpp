// The Mib factory when memory runs out: it gives null or a working object, never throws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "MemoryDocument.h"
#include "mib/MibLexer.h"

namespace {

// Allocations still allowed before every further one fails; -1: none fails.
int allowedAllocations = -1;

}  // namespace

// A sanitizer brings its own allocator, which this replacement would fight; there the test
// is skipped.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIB_FACTORY_TEST_UNDER_ASAN 1  // clang names its sanitizer so, GCC as below
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(MIB_FACTORY_TEST_UNDER_ASAN)
#define MIB_FACTORY_TEST_REPLACES_NEW 0
#else
#define MIB_FACTORY_TEST_REPLACES_NEW 1

// Every form of new in this program ends here: the library's nothrow forms call these and
// turn their exception into null. The matching deletes release with free, which the
// compiler cannot tell from a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(std::size_t size) {
    if (allowedAllocations == 0)
        throw std::bad_alloc();
    if (allowedAllocations > 0)
        allowedAllocations--;
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void *memory) noexcept {
    std::free(memory);
}
void operator delete(void *memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void *memory) noexcept {
    std::free(memory);
}
void operator delete[](void *memory, std::size_t) noexcept {
    std::free(memory);
}
#endif

namespace {

TEST(MibFactoryTest, EveryFailedAllocationGivesNullOrAWorkingLexer) {
    if (!MIB_FACTORY_TEST_REPLACES_NEW)
        GTEST_SKIP() << "allocation failures are not injected under a sanitizer";
    bool sawNull = false;
    bool sawLexer = false;
    for (int allowed = 0; allowed < 64; allowed++) {
        allowedAllocations = allowed;
        ILexer *lexer = nullptr;
        EXPECT_NO_THROW(lexer = mib::CreateMibLexer()) << allowed;
        allowedAllocations = -1;
        if (!lexer) {
            sawNull = true;
            continue;
        }
        sawLexer = true;
        // A lexer whose lists could not be built still lexes, only with fewer keywords.
        MemoryDocument document("x OBJECT-TYPE\n    SYNTAX Integer32\n    ::= { y 1 }\n");
        lexer->Lex(0, document.Length(), 0, &document);
        EXPECT_EQ(document.StylingPosition(), document.Length()) << allowed;
        EXPECT_EQ(lexer->PropertyType("lexer.mib.string.termination.helper.mode"), 1) << allowed;
        lexer->Release();
    }
    EXPECT_TRUE(sawNull);
    EXPECT_TRUE(sawLexer);
}

}  // namespace
