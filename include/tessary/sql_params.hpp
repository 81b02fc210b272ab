#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sql_param.hpp"

namespace tessary {

// An ordered list of clause entries, addressed by 1-based position or by an optional text key.
template <typename CodeUnit>
class BasicSQLParams {
  public:
    using Param = BasicSQLParam<CodeUnit>;
    using String = std::basic_string<CodeUnit>;
    using View = std::basic_string_view<CodeUnit>;
    using Entry = std::shared_ptr<Param>;

    Entry Add(String Key, std::int32_t Index, String Value, View sKey = {}) {
        if (!sKey.empty() && find(sKey) != npos) {
            throw std::invalid_argument("a clause entry with this key is already in the list");
        }
        auto entry = std::make_shared<Param>();
        entry->Key(std::move(Key));
        entry->Index(Index);
        entry->Value(std::move(Value));
        entries_.push_back(entry);
        lookupKeys_.emplace_back(sKey);
        return entry;
    }

    const Entry& Item(std::int32_t vntIndexKey) const { return entries_[position(vntIndexKey)]; }
    const Entry& Item(View vntIndexKey) const { return entries_[keyed(vntIndexKey)]; }

    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }

    // Room for `count` entries, so that filling a list of known size allocates its storage once.
    void reserve(std::size_t count) {
        entries_.reserve(count);
        lookupKeys_.reserve(count);
    }

    void Remove(std::int32_t vntIndexKey) { erase(position(vntIndexKey)); }
    void Remove(View vntIndexKey) { erase(keyed(vntIndexKey)); }

    std::span<const Entry> NewEnum() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // The composer's fast path: position 1..Count(), already known to be valid.
    Param& at(std::int32_t position) const {
        return *entries_[static_cast<std::size_t>(position - 1)];
    }

  private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t position(std::int32_t index) const {
        if (index < 1 || index > Count()) {
            throw std::out_of_range("no clause entry at position " + std::to_string(index));
        }
        return static_cast<std::size_t>(index - 1);
    }

    std::size_t find(View key) const {
        for (std::size_t i = 0; i < lookupKeys_.size(); ++i) {
            if (!key.empty() && lookupKeys_[i] == key) return i;
        }
        return npos;
    }

    std::size_t keyed(View key) const {
        const std::size_t i = find(key);
        if (i == npos) throw std::out_of_range("no clause entry under this key");
        return i;
    }

    void erase(std::size_t i) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        lookupKeys_.erase(lookupKeys_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    std::vector<Entry> entries_;
    std::vector<String> lookupKeys_;
};

using SQLParams = BasicSQLParams<char>;

}  // namespace tessary
