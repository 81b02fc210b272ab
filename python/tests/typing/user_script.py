"""A small user script, as a user would write it, that the package's stubs type-check."""

import copy
import pickle

import tessary


def where_clauses(statements: list[str]) -> dict[str, str]:
    out: dict[str, str] = {}
    for text in statements:
        q = tessary.Statement(text, structured=False)
        q.where = q.where or "1 = 1"
        q.nowait = True
        q["SQLOrderBy"] = "a"
        out[text] = str(q)
    return out


def doubtful(text: str) -> list[tuple[str, str | None, int, int, bool]]:
    q = tessary.Statement(text)
    found = q.findings
    return [(f.kind, f.clause, f.offset, f.offset + f.length, f.in_input) for f in found
            if q.input[f.offset:f.offset + f.length] == f.text]


def main() -> None:
    clauses: dict[str, str | bool] = tessary.split("select a from t", structured=True)
    q = copy.deepcopy(tessary.Statement("select a from t"))
    restored: tessary.Statement = pickle.loads(pickle.dumps(q))
    prefix: str = restored.prefix
    structured: bool = restored.structured
    try:
        restored.input = "SHAPE x"
    except tessary.Error as error:
        message: str = str(error)
        print(message)
    names = [name for _, name, kind in tessary.PROPERTIES if kind == "flag"]
    print(tessary.__version__, clauses, prefix, structured, names, where_clauses(["x"]),
          doubtful("select (a from t"), q.clauses())


if __name__ == "__main__":
    main()
