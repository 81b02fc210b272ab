#ifndef TESSARY_PROPERTY_TABLE_H
#define TESSARY_PROPERTY_TABLE_H

// The composer's 21 properties in interface order, each described once. Only macros, so that C
// (tessary.h) and C++ read the same lines:
//
//     X(name, number, kind, clause row, DISPID)
//
// `number` is the property's position (1-21), by which the C interface addresses it; `kind` is
// Text or Flag; the clause row is the row of the keyword table (ClauseRow) whose entry the
// property reads and writes, None for the statement properties and the split settings; the DISPID
// is the one the type library gives the property. Everything that lists the properties (the
// composer's accessors, properties.hpp, the C interface, the COM class, tessary-compose, the
// fuzzers and the tests) is generated from or checked against these lines; the type library's IDL
// is written by hand and a test compares it with them.
//
// The clause properties, SQLParameters to SQLPivot, each stand for one keyword row.
#define TESSARY_CLAUSE_PROPERTIES(X)         \
    X(SQLParameters, 2, Text, Parameters, 2) \
    X(SQLTransform, 3, Text, Transform, 3)   \
    X(SQLUpdate, 4, Text, Update, 4)         \
    X(SQLInsertInto, 5, Text, InsertInto, 5) \
    X(SQLDelete, 6, Text, Delete, 6)         \
    X(SQLSelect, 7, Text, Select, 7)         \
    X(SQLFrom, 8, Text, From, 8)             \
    X(SQLPreference, 9, Text, Preference, 9) \
    X(SQLNoconsole, 10, Flag, Noconsole, 10) \
    X(SQLPlain, 11, Flag, Plain, 11)         \
    X(SQLNoWait, 12, Flag, NoWait, 12)       \
    X(SQLWhere, 13, Text, Where, 13)         \
    X(SQLGroupBy, 14, Text, GroupBy, 14)     \
    X(SQLHaving, 15, Text, Having, 15)       \
    X(SQLUnion, 16, Text, Union, 16)         \
    X(SQLOrderBy, 17, Text, OrderBy, 17)     \
    X(SQLPivot, 18, Text, Pivot, 18)

// The 19 of the first automation interface, whose slots and DISPIDs are published and never
// change: the statement in, the clause properties, the statement out.
#define TESSARY_INTERFACE_1_0_PROPERTIES(X) \
    X(SQLInputString, 1, Text, None, 1)     \
    TESSARY_CLAUSE_PROPERTIES(X)            \
    X(SQLOutputString, 19, Text, None, 19)

// How a statement is split and what of it is kept besides the clauses: SQLPrefix, the text before
// the first clause keyword, and SQLStructured, the setting that makes later splits respect
// parentheses, comments and dollar quotes.
#define TESSARY_SPLIT_PROPERTIES(X)  \
    X(SQLPrefix, 20, Text, None, 20) \
    X(SQLStructured, 21, Flag, None, 21)

// All 21.
#define TESSARY_PROPERTIES(X)           \
    TESSARY_INTERFACE_1_0_PROPERTIES(X) \
    TESSARY_SPLIT_PROPERTIES(X)

#endif
