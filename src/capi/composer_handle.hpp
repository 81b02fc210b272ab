#pragma once

#include <tessary/tessary.h>

#include <tessary/cls_tessary.hpp>
#include <vector>

#include "error_message.hpp"

// What a tessary_composer handle points to: the composer, the message of its last call and the
// findings last counted, so that errors and findings need no global or thread-local state.
struct tessary_composer {
    tessary::clsTessary composer;
    tessary::capi::ErrorMessage error;
    std::vector<tessary::Finding> findings;
};
