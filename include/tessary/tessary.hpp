#pragma once

// The native C++ API: the composer (UTF-8 and UTF-16), its clause list, the findings of a split
// and the property table.
#include "cls_tessary.hpp"
#include "properties.hpp"
