#pragma once

#include <vector>

#include <tessary/cls_tessary.hpp>
#include "error_message.hpp"
#include <tessary/tessary.h>

// What a tessary_composer handle points to: the composer, the message of its last call and the
// findings last counted, so that errors and findings need no global or thread-local state.
struct tessary_composer {
    tessary::clsTessary composer;
    tessary::capi::ErrorMessage error;
    std::vector<tessary::Finding> findings;
};
