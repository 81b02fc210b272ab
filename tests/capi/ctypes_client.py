"""A foreign client: drives libtessary's C interface from Python through ctypes.

Usage: ctypes_client.py PATH/TO/libtessary.so
"""

import ctypes
import sys
import unittest

OK, INVALID_ARGUMENT, UNKNOWN_PROPERTY, WRONG_KIND, NULL_POINTER = 0, 1, 2, 3, 4
KIND_TEXT, KIND_FLAG = 1, 2
DROPPED_TEXT, KEYWORD_IN_PARENTHESES, UNBALANCED_CLAUSE = 1, 2, 3


class Finding(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int), ("property", ctypes.c_int), ("in_input", ctypes.c_int),
                ("offset", ctypes.c_size_t), ("length", ctypes.c_size_t)]


class TessaryError(Exception):
    def __init__(self, status, message):
        super().__init__(f"status {status}: {message}")
        self.status = status
        self.message = message


def load(path):
    lib = ctypes.CDLL(path)
    handle = ctypes.c_void_p
    name = ctypes.c_char_p
    size = ctypes.c_size_t
    signatures = {
        "tessary_version": (ctypes.c_char_p, []),
        "tessary_create": (handle, []),
        "tessary_destroy": (None, [handle]),
        "tessary_get_text": (ctypes.c_int, [handle, name, ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(size)]),
        "tessary_get_text_by_number": (ctypes.c_int, [handle, ctypes.c_int, ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(size)]),
        "tessary_set_text": (ctypes.c_int, [handle, name, ctypes.c_char_p, size]),
        "tessary_set_text_by_number": (ctypes.c_int, [handle, ctypes.c_int, ctypes.c_char_p, size]),
        "tessary_get_flag": (ctypes.c_int, [handle, name, ctypes.POINTER(ctypes.c_int16)]),
        "tessary_set_flag": (ctypes.c_int, [handle, name, ctypes.c_int16]),
        "tessary_last_error": (ctypes.c_char_p, [handle]),
        "tessary_property_name": (ctypes.c_char_p, [ctypes.c_int]),
        "tessary_property_kind_of": (ctypes.c_int, [ctypes.c_int]),
        "tessary_count_findings": (ctypes.c_int, [handle, ctypes.POINTER(size)]),
        "tessary_get_finding": (ctypes.c_int, [handle, size, ctypes.POINTER(Finding)]),
        "tessary_finding_kind_name": (ctypes.c_char_p, [ctypes.c_int]),
    }
    for function, (result, arguments) in signatures.items():
        getattr(lib, function).restype = result
        getattr(lib, function).argtypes = arguments
    return lib


class Composer:
    """One composer; texts are bytes on the wire, str here when they are valid UTF-8."""

    def __init__(self, lib):
        self._lib = lib
        self._handle = lib.tessary_create()
        if not self._handle:
            raise MemoryError("tessary_create")

    def close(self):
        self._lib.tessary_destroy(self._handle)
        self._handle = None

    def _check(self, status):
        if status != OK:
            raise TessaryError(status, self._lib.tessary_last_error(self._handle).decode())

    def get_bytes(self, prop):
        data, length = ctypes.c_void_p(), ctypes.c_size_t()
        if isinstance(prop, int):
            status = self._lib.tessary_get_text_by_number(self._handle, prop, ctypes.byref(data), ctypes.byref(length))
        else:
            status = self._lib.tessary_get_text(self._handle, prop.encode(), ctypes.byref(data), ctypes.byref(length))
        self._check(status)
        return ctypes.string_at(data, length.value)

    def set_bytes(self, prop, value):
        if isinstance(prop, int):
            self._check(self._lib.tessary_set_text_by_number(self._handle, prop, value, len(value)))
        else:
            self._check(self._lib.tessary_set_text(self._handle, prop.encode(), value, len(value)))

    def __getitem__(self, prop):
        return self.get_bytes(prop).decode()

    def __setitem__(self, prop, value):
        self.set_bytes(prop, value.encode())

    def flag(self, name):
        value = ctypes.c_int16()
        self._check(self._lib.tessary_get_flag(self._handle, name.encode(), ctypes.byref(value)))
        return value.value

    def set_flag(self, name, value):
        self._check(self._lib.tessary_set_flag(self._handle, name.encode(), value))


class CInterfaceFromPython(unittest.TestCase):
    lib = None

    def setUp(self):
        self.c = Composer(self.lib)

    def tearDown(self):
        self.c.close()

    def test_loads_edits_and_reads_back_a_statement(self):
        self.c["SQLInputString"] = "select * from t where x = 1 order by y"
        self.assertEqual((self.c["SQLSelect"], self.c["SQLFrom"], self.c["SQLWhere"], self.c["SQLOrderBy"]),
                         ("*", "t", "x = 1", "y"))
        self.c["sqlwhere"] = "x = 2"
        self.assertEqual(self.c["SQLOutputString"], "SELECT * FROM t WHERE x = 2 ORDER BY y;")

    def test_property_table_and_numbers_reach_the_named_properties(self):
        names = [self.lib.tessary_property_name(n).decode() for n in range(1, 20)]
        self.assertEqual(names[0], "SQLInputString")
        self.assertEqual(names[-1], "SQLOutputString")
        flags = [name for n, name in enumerate(names, 1) if self.lib.tessary_property_kind_of(n) == KIND_FLAG]
        self.assertEqual(flags, ["SQLNoconsole", "SQLPlain", "SQLNoWait"])
        for number, name in enumerate(names, 1):
            if name in flags or name in ("SQLInputString", "SQLOutputString"):
                continue
            value = f"v{number}".encode()
            self.c.set_bytes(number, value)
            self.assertEqual(self.c.get_bytes(name), value, name)

    def test_flags_keep_their_sixteen_bit_value(self):
        self.c["SQLInputString"] = "SELECT * FROM t WHERE x = 1"
        for value in (-1, 1, 32767, -32768, 0):
            self.c.set_flag("SQLNoconsole", value)
            self.assertEqual(self.c.flag("SQLNoconsole"), value)
            expected = "SELECT * FROM t NOCONSOLE  WHERE x = 1;" if value else "SELECT * FROM t WHERE x = 1;"
            self.assertEqual(self.c["SQLOutputString"], expected)

    def test_unicode_and_raw_bytes_pass_through(self):
        self.c["SQLSelect"] = "name AS 'Zoë ✓'"
        self.c["SQLFrom"] = "t"
        self.assertEqual(self.c["SQLOutputString"], "SELECT name AS 'Zoë ✓' FROM t;")
        raw = b"a = '\x00\xff\xfe'"
        self.c.set_bytes("SQLWhere", raw)
        self.assertEqual(self.c.get_bytes("SQLWhere"), raw)
        again = Composer(self.lib)
        try:
            again.set_bytes("SQLInputString", self.c.get_bytes("SQLOutputString"))
            self.assertEqual(again.get_bytes("SQLWhere"), raw)
        finally:
            again.close()

    def test_findings_point_into_the_input(self):
        self.c["SQLInputString"] = "SELECT a FROM t WHERE y IN (SELECT 1 UNION SELECT 2); DROP x"
        count = ctypes.c_size_t()
        self.assertEqual(self.lib.tessary_count_findings(self.c._handle, ctypes.byref(count)), OK)
        found = []
        for i in range(count.value):
            f = Finding()
            self.assertEqual(self.lib.tessary_get_finding(self.c._handle, i, ctypes.byref(f)), OK)
            found.append((self.lib.tessary_finding_kind_name(f.kind).decode(),
                          self.lib.tessary_property_name(f.property).decode() if f.property else None,
                          self.c.get_bytes("SQLInputString")[f.offset:f.offset + f.length]))
        self.assertEqual(found, [("unbalanced clause", "SQLWhere", b"y IN (SELECT 1"),
                                 ("keyword inside parentheses", "SQLUnion", b"UNION"),
                                 ("unbalanced clause", "SQLUnion", b"SELECT 2)"),
                                 ("dropped text", None, b"DROP x")])

    def test_structured_split_by_name_and_number(self):
        self.assertEqual([self.lib.tessary_property_name(n).decode() for n in (20, 21)],
                         ["SQLPrefix", "SQLStructured"])
        self.assertEqual(self.lib.tessary_property_kind_of(21), KIND_FLAG)
        self.c.set_flag("SQLStructured", 5)
        self.c["SQLInputString"] = "WITH q AS (SELECT 1) SELECT a FROM q /* end"
        self.assertEqual(self.c.flag("sqlstructured"), 5)
        self.assertEqual(self.c.get_bytes(20), b"WITH q AS (SELECT 1)")
        self.assertEqual(self.c["SQLFrom"], "q /* end")
        count = ctypes.c_size_t()
        self.assertEqual(self.lib.tessary_count_findings(self.c._handle, ctypes.byref(count)), OK)
        self.assertEqual(count.value, 1)
        f = Finding()
        self.assertEqual(self.lib.tessary_get_finding(self.c._handle, 0, ctypes.byref(f)), OK)
        self.assertEqual(self.lib.tessary_finding_kind_name(f.kind), b"unclosed quote or comment")
        self.assertEqual(self.c.get_bytes("SQLInputString")[f.offset:], b"/* end;")
        self.c["SQLPrefix"] = "WITH r AS (x"
        self.lib.tessary_count_findings(self.c._handle, ctypes.byref(count))
        self.lib.tessary_get_finding(self.c._handle, 1, ctypes.byref(f))
        self.assertEqual((self.lib.tessary_property_name(f.property), f.in_input), (b"SQLPrefix", 0))

    def test_errors_come_back_as_status_and_message(self):
        self.c["SQLInputString"] = "SELECT a FROM b"
        cases = [
            (lambda: self.c.__setitem__("SQLInputString", "SHAPE {SELECT a FROM b"), INVALID_ARGUMENT, '"}"'),
            (lambda: self.c.__getitem__("SQLNothing"), UNKNOWN_PROPERTY, "SQLNothing"),
            (lambda: self.c.get_bytes(0), UNKNOWN_PROPERTY, "number 0"),
            (lambda: self.c.__getitem__("SQLNoWait"), WRONG_KIND, "SQLNoWait is a flag"),
            (lambda: self.c.set_flag("SQLFrom", 1), WRONG_KIND, "SQLFrom is a text"),
        ]
        for call, status, fragment in cases:
            with self.assertRaises(TessaryError) as caught:
                call()
            self.assertEqual(caught.exception.status, status)
            self.assertIn(fragment, caught.exception.message)
        self.assertEqual(self.c["SQLOutputString"], "SELECT a FROM b;")
        self.assertEqual(self.lib.tessary_last_error(self.c._handle), b"")
        self.assertEqual(self.lib.tessary_set_text(None, b"SQLWhere", b"x", 1), NULL_POINTER)


if __name__ == "__main__":
    CInterfaceFromPython.lib = load(sys.argv.pop(1))
    unittest.main()
