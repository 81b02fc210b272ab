#ifndef TESSARY_EXPORT_H
#define TESSARY_EXPORT_H

/*
 * Marks the declarations that libtessary exports. The library is compiled with hidden
 * visibility, so everything without this mark stays inside it and can change between releases.
 * On Windows the composer is not a DLL of its own but part of the COM server, whose export list
 * (its five entry points and the C interface) is written from tessary.h when it is built; there
 * the mark is empty.
 */
#if defined(_WIN32) || defined(__CYGWIN__)
#define TESSARY_API
#else
#define TESSARY_API __attribute__((visibility("default")))
#endif

#endif
