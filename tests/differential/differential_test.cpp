/*
 * Drives the composers and a plain reference composer with the same generated input and reports
 * where their observable states part. A seed fixes the generator for one case; the case's
 * operations go to both composers, and the states are compared after each operation, with an empty
 * string meaning agreement. Fresh composers get a single statement, reused ones a mixed sequence
 * of edits, and the 16-bit composer is checked against the reference through widened bytes. A
 * failing case prints a replay hint and its input, and each run ends early once enough cases have
 * failed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <tessary/tessary.hpp>

#include "composer_state.hpp"
#include "reference/plain_tessary.hpp"
#include "replay.hpp"
#include "statement_generator.hpp"

namespace tessary::testing {
namespace {

using reference::PlainTessary;

// Stop after a few diverging cases: one bug usually shows in most of them.
constexpr int kReportedFailures = 5;

// The failure message of an intake that throws std::invalid_argument, or nothing.
template <typename Composer>
std::optional<std::string> assign(Composer& c, std::string_view text) {
    // Only std::invalid_argument counts as a refused text; any other exception leaves this
    // function and fails the test.
    try {
        c.SQLInputString(text);
        return std::nullopt;
    } catch (const std::invalid_argument& e) {
        return std::string(e.what());
    }
}

// One composer of each kind, driven by the same operations and compared after each one; both
// split by structure from the start when `structured`.
class Pair {
  public:
    explicit Pair(bool structured = false) {
        if (structured) {
            ours_.SQLStructured(kTrue);
            plain_.SQLStructured(kTrue);
        }
    }

    // Keeps the operations in the order they were applied, since the state of a reused composer
    // depends on the earlier ones as well as the last.
    void step(std::string_view what, std::string_view text) {
        log_ += std::string(what) + " " + literal(text) + "\n";
    }

    // Both throw or neither; then every observable must agree.
    std::string assignBoth(std::string_view text) {
        // Logged before the calls, so the operation that goes wrong is in the log too.
        step("SQLInputString =", text);
        const auto oursFailed = assign(ours_, text);
        const auto plainFailed = assign(plain_, text);
        // Only the fact of throwing is compared: the two messages may differ without failing the
        // case.
        if (oursFailed.has_value() != plainFailed.has_value()) {
            return "the reference " +
                   std::string(plainFailed ? "throws: " + *plainFailed
                                           : std::string("does not throw")) +
                   ", the composer " +
                   (oursFailed ? "throws: " + *oursFailed : std::string("does not throw")) + "\n";
        }
        // Reached also when both threw, so the states left behind by a refused text must match as
        // well.
        return compare();
    }

    std::string setTextBoth(Property p, std::string_view text) {
        step(std::string(propertyName(p)) + " =", text);
        setText(ours_, p, text);
        setText(plain_, p, text);
        return compare();
    }

    std::string setFlagBoth(Property p, Flag value) {
        step(std::string(propertyName(p)) + " =", std::to_string(value));
        setFlag(ours_, p, value);
        setFlag(plain_, p, value);
        return compare();
    }

    // Returns a copy, because the caller assigns this text back to the same composers and it must
    // outlive the change to the one it came from.
    std::string output() const { return std::string(plain_.SQLOutputString()); }
    const std::string& log() const { return log_; }

  private:
    // The reference is the expected side, so messages read as what it holds against what ours
    // holds.
    std::string compare() const { return difference(stateOf(plain_), stateOf(ours_)); }

    clsTessary ours_;
    PlainTessary plain_;
    std::string log_;
};

// The clause properties of one kind, in table order.
template <PropertyKind kind>
constexpr auto clauseProperties() {
    // Counted first because the array size must be a compile-time constant. The loop below repeats
    // the same condition, so it fills exactly this many slots; change both together.
    constexpr auto count = std::ranges::count_if(kProperties, [](const PropertyInfo& info) {
        return info.kind == kind && info.row != ClauseRow::None;
    });
    std::array<Property, count> chosen{};
    std::size_t n = 0;
    for (const PropertyInfo& info : kProperties) {
        if (info.kind == kind && info.row != ClauseRow::None) chosen[n++] = info.property;
    }
    return chosen;
}
constexpr auto kTextProperties = clauseProperties<PropertyKind::Text>();
constexpr auto kFlagProperties = clauseProperties<PropertyKind::Flag>();
// Zero takes two of the seven slots. The rest mix both signs, a nonzero value other than 1 and -1,
// and the limits of a signed 16-bit integer.
constexpr std::array<Flag, 7> kFlagValues{0, -1, 1, 7, -32768, 32767, 0};

void freshComposersAgree(bool structured) {
    const SeedRange range = seedRange(12000);
    int failures = 0;
    for (std::uint64_t n = 0; n < range.cases && failures < kReportedFailures; ++n) {
        const std::uint64_t seed = range.firstSeed + n;
        // Built from the seed and the mode alone, so a failing case can be generated again without
        // running the seeds before it.
        StatementGenerator gen(seed, structured);
        Pair pair(structured);
        const std::string diff = pair.assignBoth(gen.statement());
        if (!diff.empty()) {
            ++failures;
            ADD_FAILURE() << replayHint(seed) << "\n" << pair.log() << diff;
        }
    }
}

TEST(Differential, FreshComposerAgreesOnGeneratedStatements) {
    freshComposersAgree(false);
}

TEST(Differential, StructuredFreshComposerAgreesOnGeneratedStatements) {
    freshComposersAgree(true);
}

// A reused composer must not differ from a fresh one: assignments, clause edits, flags and
// output overwrites, in any order; structured, also prefix edits and the mode switched back and
// forth.
void reusedComposersAgree(bool structured) {
    const SeedRange range = seedRange(2000);
    int failures = 0;
    for (std::uint64_t n = 0; n < range.cases && failures < kReportedFailures; ++n) {
        const std::uint64_t seed = range.firstSeed + n;
        StatementGenerator gen(seed, structured);
        Pair pair(structured);
        std::string diff;
        // Stops at the first difference, so the last entry in the log is the operation after which
        // the two states parted.
        for (int op = 0; op < 12 && diff.empty(); ++op) {
            // The draw picks the operation by range: 0 to 8 assigns a new statement, and 14, for
            // example, sets a flag. Kinds 20 to 22, the prefix edits and mode switches, can come
            // up only when the bound is 23, in structured runs.
            const auto kind = gen.below(structured ? 23 : 20);
            if (kind < 9) {
                diff = pair.assignBoth(gen.statement());
            } else if (kind < 13) {
                diff = pair.setTextBoth(kTextProperties[gen.below(kTextProperties.size())],
                                        gen.clauseText());
            } else if (kind < 16) {
                diff = pair.setFlagBoth(kFlagProperties[gen.below(kFlagProperties.size())],
                                        kFlagValues[gen.below(kFlagValues.size())]);
            } else if (kind < 17) {
                diff = pair.setTextBoth(Property::SQLOutputString,
                                        gen.chance(50) ? gen.clauseText() : gen.statement());
            } else if (kind < 20) {
                // Feeds the reference's output back into both, so they read the same text and the
                // split must cope with composed statements.
                diff = pair.assignBoth(pair.output());
            } else if (kind < 22) {
                diff = pair.setTextBoth(Property::SQLPrefix, gen.clauseText());
            } else {
                // The mode is given the same range of values as the clause flags, not just kTrue
                // and kFalse.
                diff = pair.setFlagBoth(Property::SQLStructured,
                                        kFlagValues[gen.below(kFlagValues.size())]);
            }
        }
        if (!diff.empty()) {
            ++failures;
            ADD_FAILURE() << replayHint(seed) << "\n" << pair.log() << diff;
        }
    }
}

TEST(Differential, ReusedComposerAgreesAfterEveryOperation) {
    reusedComposersAgree(false);
}

TEST(Differential, StructuredReusedComposerAgreesAfterEveryOperation) {
    reusedComposersAgree(true);
}

// The 16-bit composer, given each byte as one code unit, must split exactly as the UTF-8 one:
// every unit above 0x7F is a name character in both.
std::u16string widened(std::string_view bytes) {
    // Goes through unsigned char first: where char is signed, byte 0xE9 would otherwise become
    // 0xFFE9 instead of 0x00E9.
    std::u16string out;
    for (const char c : bytes) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

std::string narrowed(std::u16string_view units) {
    // Undoes the widening for units up to 0xFF; a higher unit would lose its upper byte.
    std::string out;
    for (const char16_t u : units) out += static_cast<char>(u);
    return out;
}

void utf16ComposerAgrees(bool structured) {
    const SeedRange range = seedRange(4000);
    int failures = 0;
    for (std::uint64_t n = 0; n < range.cases && failures < kReportedFailures; ++n) {
        const std::uint64_t seed = range.firstSeed + n;
        StatementGenerator gen(seed, structured);
        // Held in a variable because both composers and the failure message need the same text,
        // and another call could generate a different one.
        const std::string text = gen.statement();
        PlainTessary plain;
        clsTessaryUtf16 ours;
        const Flag mode = structured ? kTrue : kFalse;
        plain.SQLStructured(mode);
        ours.SQLStructured(mode);
        const bool plainFailed = assign(plain, text).has_value();
        bool oursFailed = false;
        try {
            ours.SQLInputString(widened(text));
        } catch (const std::invalid_argument&) {
            oursFailed = true;
        }
        std::string diff;
        if (plainFailed != oursFailed) diff = "only one of them throws\n";
        // Does not run after a throw mismatch, and ends at the first property that differs, so the
        // message names one cause.
        for (int p = 1; p <= kPropertyCount && diff.empty(); ++p) {
            const Property property = *propertyFromNumber(p);
            const std::string expected = readProperty(plain, property);
            // The reference's text is already bytes, while ours is 16-bit and has to be narrowed
            // before the two can be compared and printed; flags become decimal text on both sides.
            const std::string actual = isFlagProperty(property)
                                           ? std::to_string(getFlag(ours, property))
                                           : narrowed(getText(ours, property));
            if (expected != actual) {
                diff = std::string(propertyName(property)) + ": expected " + literal(expected) +
                       ", got " + literal(actual) + "\n";
            }
        }
        if (!diff.empty()) {
            ++failures;
            ADD_FAILURE() << replayHint(seed) << "\nSQLInputString = " << literal(text) << "\n"
                          << diff;
        }
    }
}

TEST(Differential, Utf16ComposerAgreesOnWidenedStatements) {
    utf16ComposerAgrees(false);
}

TEST(Differential, StructuredUtf16ComposerAgreesOnWidenedStatements) {
    utf16ComposerAgrees(true);
}

}  // namespace
}  // namespace tessary::testing
