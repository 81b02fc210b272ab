#include <gtest/gtest.h>

#include <array>
#include <tessary/tessary.hpp>

#include "reference/plain_tessary.hpp"
#include "statement_generator.hpp"
#include "support/composer_state.hpp"
#include "support/seeds.hpp"

namespace tessary::testing {
namespace {

// What a composer writes, it reads back: clauses set through the properties, composed, and the
// output assigned to a fresh composer give the same clauses, flags and output again.
template <typename Composer>
class RoundTrip : public ::testing::Test {};

using Composers = ::testing::Types<clsTessary, reference::PlainTessary>;
TYPED_TEST_SUITE(RoundTrip, Composers);

TYPED_TEST(RoundTrip, ComposedStatementReadsBackTheSame) {
    forEachSeed(2000, [](std::uint64_t seed) {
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

        auto expected = stateOf(written);
        auto actual = stateOf(readBack);
        // The input is the one thing that differs: it was never assigned on the first composer.
        expected.texts[0] = actual.texts[0] = "";
        const std::string diff = difference(expected, actual);
        return diff.empty() ? diff : log + "output " + literal(output) + "\n" + diff;
    });
}

}  // namespace
}  // namespace tessary::testing
