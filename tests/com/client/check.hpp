#pragma once

#include <windows.h>

#include <cstdio>
#include <source_location>
#include <string>
#include <string_view>

// Counts the checks of one test program and prints every failure with the line that made it.
// The last line, "N passed, M failed", is what the Wine harness reads.
class Checker {
  public:
    bool Expect(bool ok, std::string_view what,
                std::source_location where = std::source_location::current()) {
        if (ok) {
            ++passed_;
        } else {
            ++failed_;
            std::printf("FAIL line %u: %.*s\n", static_cast<unsigned>(where.line()),
                        static_cast<int>(what.size()), what.data());
        }
        return ok;
    }

    bool ExpectHr(HRESULT actual, HRESULT expected, std::string_view what,
                  std::source_location where = std::source_location::current()) {
        return Expect(actual == expected,
                      std::string(what) + ": got " + Hex(actual) + ", expected " + Hex(expected),
                      where);
    }

    bool ExpectText(std::wstring_view actual, std::wstring_view expected, std::string_view what,
                    std::source_location where = std::source_location::current()) {
        return Expect(
            actual == expected,
            std::string(what) + ": got " + Shown(actual) + ", expected " + Shown(expected), where);
    }

    template <typename Number>
    bool ExpectEq(Number actual, Number expected, std::string_view what,
                  std::source_location where = std::source_location::current()) {
        return Expect(actual == expected,
                      std::string(what) + ": got " + std::to_string(actual) + ", expected " +
                          std::to_string(expected),
                      where);
    }

    // Adds the counts of a checker used on another thread.
    void Merge(const Checker& other) {
        passed_ += other.passed_;
        failed_ += other.failed_;
    }

    int failed() const { return failed_; }

    // Prints the summary line; the result is the program's exit status.
    int Finish() const {
        std::printf("%d passed, %d failed\n", passed_, failed_);
        std::fflush(stdout);
        return failed_ == 0 ? 0 : 1;
    }

    static std::string Hex(HRESULT value) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
        return text;
    }

    // ASCII as it is, every other code unit as \uXXXX: the console shows code page 437 only.
    static std::string Shown(std::wstring_view text) {
        std::string shown = "[";
        for (const wchar_t unit : text) {
            if (unit >= 0x20 && unit < 0x7F) {
                shown += static_cast<char>(unit);
            } else {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
                shown += escape;
            }
        }
        return shown + "]";
    }

  private:
    int passed_ = 0;
    int failed_ = 0;
};
