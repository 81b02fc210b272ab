#pragma once

// The native C++ API: the composer (UTF-8 and UTF-16), its clause list and its property table.
#include "cls_tessary.hpp"
#include "properties.hpp"
