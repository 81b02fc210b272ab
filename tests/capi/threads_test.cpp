/*
 * Runs several threads, each with a composer of its own, through rounds of splitting, editing,
 * composing and a deliberate error. The texts contain the worker's number, so anything leaking
 * from one thread to another would show as a mismatch. A worker reports its first mismatch as a
 * string in its own slot, and the main thread makes the assertions after joining them all.
 */
#include <gtest/gtest.h>
#include <tessary/tessary.h>

#include <string>
#include <thread>
#include <vector>

#include "capi_helpers.hpp"
#include "support/concat.hpp"

namespace tessary::testing {
namespace {

// What one thread saw go wrong; empty when every result matched.
std::string exercise(int worker, int rounds) {
    const Composer c(tessary_create());
    if (!c) return "tessary_create failed";
    // Copies the text before the next call on the composer. A failed read gives "<status>", which
    // equals none of the expected texts.
    auto read = [&](const char* name) {
        const char* data = nullptr;
        std::size_t length = 0;
        const tessary_status s = tessary_get_text(c.get(), name, &data, &length);
        return s == TESSARY_OK ? std::string(data, length) : std::string("<status>");
    };
    for (int round = 0; round < rounds; ++round) {
        // Worker 3 in round 7 selects "c3, d7" from t3 where x = 7.
        const std::string columns =
            concat("c", std::to_string(worker), ", d", std::to_string(round));
        const std::string table = concat("t", std::to_string(worker));
        const std::string input =
            "select " + columns + " from " + table + " where x = " + std::to_string(round);
        if (tessary_set_text(c.get(), "SQLInputString", input.data(), input.size()) != TESSARY_OK ||
            read("SQLSelect") != columns || read("SQLFrom") != table ||
            read("SQLWhere") != concat("x = ", std::to_string(round))) {
            return "split of '" + input + "': " + tessary_last_error(c.get());
        }
        // Unique across all workers and rounds: with 2000 rounds, worker 3 in round 7 gets 6007.
        const std::string where = concat("y = ", std::to_string(worker * rounds + round));
        tessary_set_text(c.get(), "SQLWhere", where.data(), where.size());
        // Even rounds turn the flag on and odd rounds turn it off, on the same composer.
        tessary_set_flag(c.get(), "SQLNoWait", static_cast<std::int16_t>(round % 2 == 0 ? -1 : 0));
        // The comparison is exact, including the two spaces after NOWAIT.
        const std::string expected = "SELECT " + columns + " FROM " + table +
                                     (round % 2 == 0 ? " NOWAIT  " : " ") + "WHERE " + where + ";";
        const std::string output = read("SQLOutputString");
        if (output != expected) return "composed '" + output + "', expected '" + expected + "'";
        // SHAPE without a brace is refused. The next round then has to succeed on the composer
        // that has just failed.
        const std::string bad = "SHAPE " + input;
        if (tessary_set_text(c.get(), "SQLInputString", bad.data(), bad.size()) !=
                TESSARY_INVALID_ARGUMENT ||
            std::string(tessary_last_error(c.get())).find("SHAPE") == std::string::npos) {
            return "no error for '" + bad + "'";
        }
    }
    return {};
}

TEST(CInterfaceThreads, ComposersOnSeparateThreadsShareNothing) {
    constexpr int kWorkers = 8;
    constexpr int kRounds = 2000;
    // Sized before the threads start, so the elements stay in place and each thread writes only
    // its own one without a lock.
    std::vector<std::string> failures(kWorkers);
    std::vector<std::thread> threads;
    for (int w = 0; w < kWorkers; ++w) {
        threads.emplace_back(
            [w, &failures] { failures[static_cast<std::size_t>(w)] = exercise(w, kRounds); });
    }
    // Joining makes the workers' strings visible here; destroying a thread that is still joinable
    // would end the program.
    for (std::thread& t : threads) t.join();
    for (int w = 0; w < kWorkers; ++w) {
        EXPECT_EQ(failures[static_cast<std::size_t>(w)], "") << "worker " << w;
    }
}

}  // namespace
}  // namespace tessary::testing
