#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessary::bench {

enum class WorkloadKind { Typical, Long, Realistic, Adversarial };

// What one op does with one statement besides assigning it to SQLInputString.
enum class Op {
    // Reads SQLOutputString.
    Output,
    // Reads SQLOutputString, SQLSelect and SQLWhere.
    SomeClauses,
    // Reads all 19 properties of the first interface (all 21 in a structured split), as hosts
    // that show every clause do.
    AllProperties,
    // The same through the C interface, each property by its name or by its number.
    CByName,
    CByNumber,
    // AllProperties on a composer made for this op alone.
    FreshAllProperties,
};

// Texts that are measured together: one op is one statement of `texts`.
struct Workload {
    std::string name;
    WorkloadKind kind;
    std::vector<std::string> texts;
    Op op = Op::Output;
    // Split with SQLStructured set; the flat split of the same texts is timed beside it.
    bool structured = false;

    std::size_t bytes() const;
    double bytesPerText() const { return static_cast<double>(bytes()) / texts.size(); }
};

inline constexpr std::size_t kKiB = 1024;
inline constexpr std::size_t kMiB = 1024 * kKiB;

// About a hundred everyday statements of 60 to 400 bytes, every clause kind among them.
Workload typicalCorpus(unsigned seed);

// Two hundred statements as people write them, 60 to 500 bytes: joins, several conditions,
// grouping and ordering, updates, inserts from a select, parameters, crosstabs, quoted strings
// and bracketed names; the op reads all 19 properties.
Workload everydayCorpus(unsigned seed);

// One statement of at least `size` bytes: long IN lists, long OR chains, many UNION parts and big
// string literals, in the same proportions at every size.
Workload longStatement(std::size_t size, unsigned seed);

// One statement of at least `size` bytes that is dense with words: a WHERE of ORed conditions on
// dotted names that start with keywords' initials, in mixed case, with function calls, short
// quoted strings and line breaks.
Workload realisticStatement(std::size_t size, unsigned seed);

// Texts of about `size` bytes that are cheap to read but hard to scan.
std::vector<Workload> adversarialTexts(std::size_t size);

// The same texts split by structure, named with ", structured".
Workload structuredVersion(Workload flat);

// Texts of about `size` bytes that are hard for a structured split: many short comments, deep
// nesting, a comment left open at the start, many dollar quotes.
std::vector<Workload> structuredAdversarialTexts(std::size_t size);

}  // namespace tessary::bench
