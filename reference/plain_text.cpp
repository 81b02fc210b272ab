#include "reference/plain_text.hpp"

#include "reference/plain_chars.hpp"

namespace tessary::reference {

PlainText::PlainText(std::string_view text) : text_(text), upper_(text), quoted_(text.size()) {
    for (char& c : upper_) c = toUpperAscii(c);

    // `closer` is the character that ends the quoted text we are in, or 0 outside quotes. A
    // doubled quote closes the literal and opens it again at once, so it stays inside.
    char closer = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        const char c = text_[i];
        quoted_[i] = closer != 0;
        if (closer != 0) {
            if (c == closer) closer = 0;
        } else if (c == '\'' || c == '"') {
            closer = c;
        } else if (c == '[') {
            closer = ']';
        }
    }
}

std::optional<KeywordMatch> PlainText::find(std::string_view key, std::size_t from) const {
    if (key == ";") {
        const auto at = findUnquoted(';', from);
        if (!at) return std::nullopt;
        return KeywordMatch{*at, *at + 1};
    }
    const std::string_view firstWord = key.substr(0, key.find(' '));
    for (auto at = upper_.find(firstWord, from); at != std::string::npos;
         at = upper_.find(firstWord, at + 1)) {
        if (at > 0 && isNameChar(text_[at - 1])) continue;
        if (quoted_[at]) continue;
        if (const auto end = matchEnd(key, at)) return KeywordMatch{at, *end};
    }
    return std::nullopt;
}

std::optional<std::size_t> PlainText::findUnquoted(char c, std::size_t from) const {
    for (auto at = text_.find(c, from); at != std::string_view::npos; at = text_.find(c, at + 1)) {
        if (!quoted_[at]) return at;
    }
    return std::nullopt;
}

// Walks the key's words: the space inside a two-word key stands for a run of whitespace, the
// final space for exactly one whitespace character.
std::optional<std::size_t> PlainText::matchEnd(std::string_view key, std::size_t start) const {
    std::size_t at = start;
    std::string_view rest = key;
    while (!rest.empty()) {
        const auto space = rest.find(' ');
        const std::string_view word = rest.substr(0, space);
        rest.remove_prefix(space + 1);
        if (upper_.compare(at, word.size(), word) != 0) return std::nullopt;
        at += word.size();
        if (at >= text_.size() || !isKeywordSpace(text_[at])) return std::nullopt;
        ++at;
        if (!rest.empty()) {
            while (at < text_.size() && isKeywordSpace(text_[at])) ++at;
        }
    }
    return at;
}

}  // namespace tessary::reference
