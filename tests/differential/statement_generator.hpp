#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>

namespace tessary::testing {

// Seeded source of statement texts that stress the scan: keywords in every case, followed by
// every kind of whitespace or by none, glued to names, hidden in quotes and brackets, around
// braces and inside SHAPE wrappers, with ";" and non-ASCII text sprinkled in. The same seed always
// gives the same texts, so a failing case can be replayed from its seed.
//
// For a structured split it also writes comments ("--" to a line break or the end, "/*" nesting,
// some left open), dollar quotes (empty, tagged, mismatched, unclosed, and look-alikes such as
// "$1" and "x$y$"), nested and stray parentheses; without `structure` the texts are exactly
// those the flat tests have always used.
class StatementGenerator {
  public:
    explicit StatementGenerator(std::uint64_t seed, bool structure = false)
        : rng_(seed), structure_(structure) {}

    // A whole statement, sometimes shaped, sometimes malformed.
    std::string statement();
    // Any text for a clause property, empty, padded or full of keywords included.
    std::string clauseText();
    // A clause text that composition writes back unchanged: non-empty, no padding spaces, no
    // bare keyword or ";", and anything at all inside closed quotes and brackets.
    std::string safeClauseText();
    // The same for a structured split: keywords and ";" also inside parentheses, comments and
    // dollar quotes, and sometimes a final "--" comment without its line break.
    std::string safeStructuredClauseText();

    std::uint64_t below(std::uint64_t n) { return rng_() % n; }
    bool chance(std::uint64_t percent) { return below(100) < percent; }
    std::string_view pick(std::span<const std::string_view> from) {
        return from[static_cast<std::size_t>(below(from.size()))];
    }

  private:
    std::string keyword();
    std::string spelled(std::string_view word);
    std::string whitespace();
    std::string name();
    std::string quotedText(bool closed);
    std::string opaqueInside();
    std::string structureFragment();
    std::string fragment();
    std::string body();
    std::string plainStatement();
    std::string shaped();

    std::mt19937_64 rng_;
    bool structure_;
};

}  // namespace tessary::testing
