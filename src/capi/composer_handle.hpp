#pragma once

#include <tessary/tessary.h>

#include <tessary/cls_tessary.hpp>
#include <vector>

#include "error_message.hpp"
#include "stored_texts.hpp"

// What a tessary_composer handle points to: the composer, where its stored texts and flags are,
// the message of its last call and the findings last counted, so that errors and findings need no
// global or thread-local state. It is never copied or moved (the error message is neither), so
// the tables keep pointing into its own composer.
struct tessary_composer {
    tessary_composer()
        : storedTexts(tessary::capi::storedTexts(composer)),
          storedFlags(tessary::capi::storedFlags(composer)) {}

    tessary::clsTessary composer;
    tessary::capi::StoredTexts storedTexts;
    tessary::capi::StoredFlags storedFlags;
    tessary::capi::ErrorMessage error;
    std::vector<tessary::Finding> findings;
};
