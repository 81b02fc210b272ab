/*
 * Wraps the C interface for the tests: a composer is owned by a smart pointer that destroys it,
 * and status codes are checked inside the helpers. Texts are copied into strings by their reported
 * length, so they keep NUL bytes and can be compared after later calls.
 */
#pragma once

#include <gtest/gtest.h>
#include <tessary/tessary.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tessary::testing {

struct Destroy {
    void operator()(tessary_composer* c) const { tessary_destroy(c); }
};
using Composer = std::unique_ptr<tessary_composer, Destroy>;

// EXPECT is used because the ASSERT macros need a function returning void; a failed creation is
// recorded and the null pointer still returned.
inline Composer makeComposer() {
    Composer c(tessary_create());
    EXPECT_NE(c, nullptr);
    return c;
}

// Readers and writers that check the call succeeded, so that a test reads as values.
inline std::string text(tessary_composer* c, const char* name) {
    const char* data = nullptr;
    std::size_t length = 0;
    EXPECT_EQ(tessary_get_text(c, name, &data, &length), TESSARY_OK) << tessary_last_error(c);
    return std::string(data, length);
}

inline std::string text(tessary_composer* c, int number) {
    const char* data = nullptr;
    std::size_t length = 0;
    EXPECT_EQ(tessary_get_text_by_number(c, number, &data, &length), TESSARY_OK)
        << tessary_last_error(c);
    return std::string(data, length);
}

// The length is passed on, so the view needs no terminating NUL.
inline void setText(tessary_composer* c, const char* name, std::string_view value) {
    EXPECT_EQ(tessary_set_text(c, name, value.data(), value.size()), TESSARY_OK)
        << tessary_last_error(c);
}

inline std::int16_t flag(tessary_composer* c, const char* name) {
    std::int16_t value = 0;
    EXPECT_EQ(tessary_get_flag(c, name, &value), TESSARY_OK) << tessary_last_error(c);
    return value;
}

}  // namespace tessary::testing
