#include <gtest/gtest.h>
#include <tessary/tessary.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

#include "capi_helpers.hpp"

// This program replaces the global allocator so a test can make allocations fail; the library is
// linked statically, so its allocations come here too.
namespace {
constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();
std::atomic<std::size_t> failFrom{kNever};
}  // namespace

void* operator new(std::size_t size) {
    if (size >= failFrom.load()) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tessary::testing {
namespace {

// Allocations of at least `bytes` fail while this lives.
class FailingAllocations {
  public:
    explicit FailingAllocations(std::size_t bytes) { failFrom.store(bytes); }
    ~FailingAllocations() { failFrom.store(kNever); }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

TEST(CInterfaceOutOfMemory, CreateReturnsNull) {
    tessary_composer* c = nullptr;
    {
        const FailingAllocations all(0);
        c = tessary_create();
    }
    EXPECT_EQ(c, nullptr);
    tessary_destroy(c);
}

TEST(CInterfaceOutOfMemory, FailedSetReportsAndTheComposerStaysUsable) {
    const Composer c = makeComposer();
    setText(c.get(), "SQLInputString", "SELECT * FROM t WHERE x = 1");
    const std::string huge = "x = '" + std::string(1 << 20, 'a') + "'";
    tessary_status status = TESSARY_OK;
    {
        const FailingAllocations large(1 << 19);
        status = tessary_set_text(c.get(), "SQLWhere", huge.data(), huge.size());
    }
    EXPECT_EQ(status, TESSARY_OUT_OF_MEMORY);
    EXPECT_STREQ(tessary_last_error(c.get()), "out of memory");

    setText(c.get(), "SQLWhere", "x = 2");
    EXPECT_EQ(text(c.get(), "SQLOutputString"), "SELECT * FROM t WHERE x = 2;");
}

// A reused composer writes a long clause text that its entry has the room for as it composes the
// output. When the output's own room cannot be had, the entry still gets its text: the output
// grows here (a longer select list, the statement no longer padded with spaces) while every
// other text fits in what the composer holds or is short.
TEST(CInterfaceOutOfMemory, FailedLongStatementLeavesTheClausesTheirTexts) {
    constexpr std::size_t kLong = std::size_t{6} << 20;
    const auto condition = [](std::size_t size, char letter) {
        std::string out;
        while (out.size() < size) out += std::string("o.") + letter + " = 1 or ";
        return out + "x = 2";
    };
    const Composer c = makeComposer();
    setText(c.get(), "SQLInputString",
            "SELECT a FROM t WHERE " + condition(kLong, 'a') + std::string(1 << 20, ' '));
    const std::string select = condition(std::size_t{8} << 10, 's');
    const std::string where = condition(kLong - (std::size_t{4} << 10), 'b');
    const std::string statement = "SELECT " + select + " FROM t WHERE " + where;
    tessary_status status = TESSARY_OK;
    {
        const FailingAllocations large(std::size_t{4} << 20);
        status = tessary_set_text(c.get(), "SQLInputString", statement.data(), statement.size());
    }
    EXPECT_EQ(status, TESSARY_OUT_OF_MEMORY);
    EXPECT_TRUE(text(c.get(), "SQLWhere") == where);
    EXPECT_TRUE(text(c.get(), "SQLSelect") == select);
}

// A clause text of a row that has never held one is made at its size when the statement is split;
// when that room cannot be had, the assignment reports it and the composer stays usable.
TEST(CInterfaceOutOfMemory, FailedFirstTextOfARowLeavesTheComposerUsable) {
    const Composer c = makeComposer();
    // Room for the statement and its output, held in other rows than WHERE's.
    setText(c.get(), "SQLInputString", "SELECT a FROM " + std::string(4000, 't'));
    const std::string where = "x = '" + std::string(2000, 'w') + "'";
    const std::string statement = "SELECT a FROM t WHERE " + where;
    tessary_status status = TESSARY_OK;
    {
        const FailingAllocations large(1000);
        status = tessary_set_text(c.get(), "SQLInputString", statement.data(), statement.size());
    }
    EXPECT_EQ(status, TESSARY_OUT_OF_MEMORY);
    setText(c.get(), "SQLInputString", statement);
    EXPECT_EQ(text(c.get(), "SQLWhere"), where);
    EXPECT_EQ(text(c.get(), "SQLOutputString"), statement + ";");
}

}  // namespace
}  // namespace tessary::testing
