#include "reference/plain_text.hpp"

#include "reference/plain_chars.hpp"

namespace tessary::reference {

PlainText::PlainText(std::string_view text, bool structured)
    : text_(text),
      structured_(structured),
      upper_(text),
      opaque_(text.size()),
      depth_(text.size()) {
    for (char& c : upper_) c = toUpperAscii(c);

    std::size_t depth = 0;
    std::size_t i = 0;
    while (i < text_.size()) {
        const std::size_t end = opaqueEnd(i);
        if (end > i) {
            for (std::size_t j = i; j < end; ++j) {
                opaque_[j] = true;
                depth_[j] = depth;
            }
            i = end;
            continue;
        }
        depth_[i] = depth;
        if (structured_ && text_[i] == '(') ++depth;
        if (structured_ && text_[i] == ')' && depth > 0) --depth;
        ++i;
    }
}

// The end of the opaque text that opens at `at`, or `at` when none opens there. A quoted text
// ends at the next quote of its kind (a doubled quote closes it and opens the next at once, so
// it stays inside), a bracket at the next "]". Structured only: "--" runs to the line feed, which
// is not part of it; "/*" counts every "/*" inside as one more level and every "*/" as one
// less; a dollar quote "$tag$" ends at the next "$tag$". Whatever does not close runs to the end.
std::size_t PlainText::opaqueEnd(std::size_t at) {
    const std::string_view s = text_;
    const std::size_t n = s.size();
    const auto toEnd = [&](bool unclosed) {
        if (unclosed) unclosed_ = at;
        return n;
    };
    const char c = s[at];
    if (c == '\'' || c == '"' || c == '[') {
        const std::size_t close = s.find(c == '[' ? ']' : c, at + 1);
        return close == std::string_view::npos ? toEnd(true) : close + 1;
    }
    if (!structured_) return at;
    if (s.substr(at, 2) == "--") {
        const std::size_t lineFeed = s.find('\n', at + 2);
        if (lineFeed != std::string_view::npos) return lineFeed;
        endsInLineComment_ = true;
        return toEnd(false);
    }
    if (s.substr(at, 2) == "/*") {
        std::size_t level = 1;
        std::size_t j = at + 2;
        while (j < n) {
            if (s.substr(j, 2) == "/*") {
                ++level;
                j += 2;
            } else if (s.substr(j, 2) == "*/") {
                j += 2;
                if (--level == 0) return j;
            } else {
                ++j;
            }
        }
        return toEnd(true);
    }
    if (c == '$' && (at == 0 || !isNameChar(s[at - 1]))) {
        const auto isTagChar = [](char t) {
            return (t >= 'a' && t <= 'z') || (t >= 'A' && t <= 'Z') || (t >= '0' && t <= '9') ||
                   t == '_';
        };
        std::size_t j = at + 1;
        if (j < n && s[j] >= '0' && s[j] <= '9') return at;
        while (j < n && isTagChar(s[j])) ++j;
        if (j >= n || s[j] != '$') return at;
        const std::string_view delimiter = s.substr(at, j + 1 - at);
        const std::size_t close = s.find(delimiter, j + 1);
        return close == std::string_view::npos ? toEnd(true) : close + delimiter.size();
    }
    return at;
}

std::optional<KeywordMatch> PlainText::find(std::string_view key, std::size_t from) const {
    if (key == ";") {
        for (auto at = text_.find(';', from); at != std::string_view::npos;
             at = text_.find(';', at + 1)) {
            if (counts(at)) return KeywordMatch{at, at + 1};
        }
        return std::nullopt;
    }
    const std::string_view firstWord = key.substr(0, key.find(' '));
    for (auto at = upper_.find(firstWord, from); at != std::string::npos;
         at = upper_.find(firstWord, at + 1)) {
        if (at > 0 && isNameChar(text_[at - 1])) continue;
        if (!counts(at)) continue;
        if (const auto end = matchEnd(key, at)) return KeywordMatch{at, *end};
    }
    return std::nullopt;
}

std::optional<std::size_t> PlainText::findUnquoted(char c, std::size_t from) const {
    for (auto at = text_.find(c, from); at != std::string_view::npos; at = text_.find(c, at + 1)) {
        if (!opaque_[at]) return at;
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
