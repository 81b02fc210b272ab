"""Statements fanned out over a dask.distributed cluster of worker processes give what one
process gives, and Statement objects travel between the processes."""

import dask.bag
import pytest
from distributed import Client, LocalCluster

import tessary
from cases import EDITS, STATEMENTS


def accepted(text):
    try:
        tessary.split(text)
    except tessary.Error:
        return False
    return True


def split_one(text):
    return tessary.split(text)


def edit(q):
    q.where = (q.where + " AND " if q.where else "") + "é = 1"
    return q


def answer(q):
    return str(q), q.clauses(), q.findings


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as c:
        yield c


def test_a_bag_of_statements_splits_as_in_one_process(client):
    texts = [text for text in STATEMENTS * 20 if accepted(text)]
    serial = [tessary.split(text) for text in texts]
    bag = dask.bag.from_sequence(texts, npartitions=8)
    assert bag.map(split_one).compute(scheduler=client.get) == serial
    assert len(client.scheduler_info()["workers"]) == 2


def test_statements_travel_between_processes(client):
    statements = []
    for text in STATEMENTS:
        for edits in EDITS:
            q = tessary.Statement()
            for name, value in [("SQLInputString", text), *edits]:
                try:
                    q[name] = value
                except tessary.Error:
                    pass
            statements.append(q)
    serial = [answer(edit(q.__copy__())) for q in statements]
    bag = dask.bag.from_sequence(statements, npartitions=8)
    edited = bag.map(edit).compute(scheduler=client.get)
    assert [answer(q) for q in edited] == serial
    assert bag.map(edit).map(answer).compute(scheduler=client.get) == serial
