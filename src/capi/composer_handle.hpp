#pragma once

#include <tessary/cls_tessary.hpp>
#include "error_message.hpp"
#include <tessary/tessary.h>

// What a tessary_composer handle points to: the composer and the message of its last call, so
// that errors need no global or thread-local state.
struct tessary_composer {
    tessary::clsTessary composer;
    tessary::capi::ErrorMessage error;
};
