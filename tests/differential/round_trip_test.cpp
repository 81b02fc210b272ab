#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <tessary/tessary.hpp>

#include "composer_state.hpp"
#include "reference/plain_tessary.hpp"
#include "reference/plain_text.hpp"
#include "replay.hpp"
#include "statement_generator.hpp"

namespace tessary::testing {
namespace {

// What a composer writes, it reads back: clauses set through the properties, composed, and the
// output assigned to a fresh composer give the same clauses, flags and output again.
template <typename Composer>
class RoundTrip : public ::testing::Test {};

using Composers = ::testing::Types<clsTessary, reference::PlainTessary>;
TYPED_TEST_SUITE(RoundTrip, Composers);

TYPED_TEST(RoundTrip, ComposedStatementReadsBackTheSame) {
    const SeedRange range = seedRange(2000);
    int failures = 0;
    for (std::uint64_t n = 0; n < range.cases && failures < 5; ++n) {
        const std::uint64_t seed = range.firstSeed + n;
        StatementGenerator gen(seed);
        TypeParam written;
        std::string log;
        for (const PropertyInfo& info : kProperties) {
            if (info.row == ClauseRow::None) continue;
            const Property property = info.property;
            if (isFlagProperty(property)) {
                const bool on = gen.chance(20);
                setFlag(written, property, static_cast<std::int16_t>(on ? -1 : 0));
                log += std::string(propertyName(property)) + (on ? " on\n" : " off\n");
            } else if (gen.chance(40)) {
                const std::string text = gen.safeClauseText();
                setText(written, property, text);
                log += std::string(propertyName(property)) + " = " + literal(text) + "\n";
            }
        }
        const std::string output(written.SQLOutputString());
        TypeParam readBack;
        readBack.SQLInputString(output);

        ComposerState expected = stateOf(written);
        ComposerState actual = stateOf(readBack);
        // The input is the one thing that differs: it was never assigned on the first composer.
        expected.properties[0] = actual.properties[0] = "";
        const std::string diff = difference(expected, actual);
        if (!diff.empty()) {
            ++failures;
            ADD_FAILURE() << replayHint(seed) << "\n"
                          << log << "output " << literal(output) << "\n"
                          << diff;
        }
    }
}

bool endsInComment(std::string_view text) {
    return reference::PlainText(text, true).endsInLineComment();
}

// Structured, what a composer writes a fresh composer reads back the same after at most one
// round: the prefix and clauses set through the properties (sub-queries, comments and dollar
// quotes holding keywords and ";" included) come back as they were, except that a text ending
// inside a "--" comment comes back with the line feed composition wrote after it; read again,
// nothing changes any more.
TYPED_TEST(RoundTrip, StructuredOutputIsAFixedPointAfterOneRound) {
    const SeedRange range = seedRange(2000);
    int failures = 0;
    for (std::uint64_t n = 0; n < range.cases && failures < 5; ++n) {
        const std::uint64_t seed = range.firstSeed + n;
        StatementGenerator gen(seed, true);
        TypeParam written;
        written.SQLStructured(kTrue);
        std::string log;
        ComposerState expected;
        for (const PropertyInfo& info : kProperties) {
            const Property property = info.property;
            const bool settable = info.row != ClauseRow::None || property == Property::SQLPrefix;
            if (!settable) continue;
            if (isFlagProperty(property)) {
                const bool on = gen.chance(20);
                setFlag(written, property, static_cast<std::int16_t>(on ? -1 : 0));
                log += std::string(propertyName(property)) + (on ? " on\n" : " off\n");
            } else if (gen.chance(40)) {
                const std::string text = gen.safeStructuredClauseText();
                setText(written, property, text);
                log += std::string(propertyName(property)) + " = " + literal(text) + "\n";
            }
        }
        const auto readBack = [](std::string_view text) {
            TypeParam c;
            c.SQLStructured(kTrue);
            c.SQLInputString(text);
            return c;
        };
        const std::string first(written.SQLOutputString());
        const TypeParam once = readBack(first);
        const TypeParam twice = readBack(once.SQLOutputString());

        // The first reading: each text as written, with the line feed of a trailing comment.
        ComposerState wanted = stateOf(written);
        for (std::size_t i = 0; i < wanted.properties.size(); ++i) {
            const Property property = kProperties[i].property;
            if (isFlagProperty(property) || kProperties[i].row == ClauseRow::None) continue;
            std::string& text = wanted.properties[i];
            if (!text.empty() && endsInComment(text)) text += '\n';
        }
        const auto prefix = static_cast<std::size_t>(Property::SQLPrefix) - 1;
        if (!wanted.properties[prefix].empty() && endsInComment(wanted.properties[prefix])) {
            wanted.properties[prefix] += '\n';
        }
        ComposerState onceState = stateOf(once);
        ComposerState twiceState = stateOf(twice);
        for (ComposerState* state : {&wanted, &onceState, &twiceState}) {
            // The input and output are compared as texts below.
            state->properties[0] = state->properties[18] = "";
        }
        std::string diff = difference(wanted, onceState);
        diff += difference(onceState, twiceState);
        if (once.SQLOutputString() != first) diff += "the first reading composes another text\n";
        if (twice.SQLOutputString() != once.SQLOutputString()) diff += "no fixed point\n";
        if (!diff.empty()) {
            ++failures;
            ADD_FAILURE() << replayHint(seed) << "\n"
                          << log << "output " << literal(first) << "\n"
                          << diff;
        }
    }
}

}  // namespace
}  // namespace tessary::testing
