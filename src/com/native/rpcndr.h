#pragma once

// Included by widl's tessary_i.c; the native build needs nothing from it (see rpc.h here).
