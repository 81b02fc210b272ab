#include "getter_texts.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace tessary::bench {
namespace {

std::string repeated(std::string_view unit, std::size_t size) {
    std::string out;
    out.reserve(size + unit.size());
    while (out.size() < size) out += unit;
    return out;
}

}  // namespace

std::vector<Workload> getterTexts(std::size_t size) {
    auto text = [](std::string name, std::string t) {
        return Workload{
            std::move(name), WorkloadKind::Adversarial, {std::move(t)}, Op::AllProperties};
    };
    return {
        // Every ninth byte starts a word that SQLSelect hides.
        text("all read, DISTINCT dense", "SELECT " + repeated("DISTINCT ", size) + "a FROM t;"),
        // Words that begin like the hidden one and are not it, in every case.
        text(
            "all read, DISTINCT near",
            "SELECT " + repeated("DISTINCTa, DISTINC, distinct , DDISTINCT\t", size) + "a FROM t;"),
        // A shaped statement: the output form wraps the composed text, and the select list
        // again hides a word every few bytes.
        text("all read, shaped DISTINCT",
             "SHAPE {SELECT " + repeated("DISTINCT o.Name, ", size) +
                 "o.ID FROM Orders AS o} APPEND ({SELECT * FROM Items} RELATE ID TO OrderID)"),
    };
}

}  // namespace tessary::bench
