// Several single-threaded apartments at once, each with composers of its own: every result is
// checked, so a composer disturbed by another thread's calls shows up as a failure.

#include <string>
#include <vector>

#include "check.hpp"
#include "com_client.hpp"

namespace {

// Passed as the handle count to WaitForMultipleObjects, which accepts at most 64.
constexpr int kThreads = 8;
constexpr int kComposersPerThread = 3;
// Has to be even: the expected number of calls takes half the rounds as early-bound and half as
// late-bound.
constexpr int kRounds = 400;

// One thread's inputs and results. The main thread fills in the inputs before creating the thread
// and reads the results after it has ended, so no lock is needed.
struct Worker {
    int number = 0;
    HANDLE start = nullptr;
    HANDLE ready = nullptr;
    Checker check;
    long calls = 0;
};

// Puts thread, composer and round into separate clauses, so a mix-up shows where it came from:
// Statement(2, 1, 7) is "SELECT c2 FROM t1 WHERE x = 7".
std::wstring Statement(int thread, int composer, int round) {
    return L"SELECT c" + std::to_wstring(thread) + L" FROM t" + std::to_wstring(composer) +
           L" WHERE x = " + std::to_wstring(round);
}

void Work(Worker& w) {
    const Apartment apartment;
    w.check.ExpectHr(apartment.result(), S_OK, "apartment of a worker thread");
    ComPtr<_clsTessary> composers[kComposersPerThread];
    for (auto& composer : composers) {
        w.check.ExpectHr(CreateComposer(composer), S_OK, "CoCreateInstance on a worker thread");
    }
    // Signalled even if a creation failed, and before the null check below; otherwise the main
    // thread would wait forever for this worker.
    SetEvent(w.ready);
    WaitForSingleObject(w.start, INFINITE);
    for (const auto& composer : composers) {
        if (!composer) return;
    }

    for (int round = 0; round < kRounds; ++round) {
        // All three composers get their statements before any is read, so state shared between
        // them would show as the last one's text.
        for (int k = 0; k < kComposersPerThread; ++k) {
            const Bstr statement(Statement(w.number, k, round));
            w.check.ExpectHr(composers[k]->put_SQLInputString(statement.get()), S_OK, "put");
            ++w.calls;
        }
        for (int k = 0; k < kComposersPerThread; ++k) {
            _clsTessary* composer = composers[k].Get();
            const std::wstring where = L"x = " + std::to_wstring(round);
            w.check.ExpectText(Read(composer, &_clsTessary::get_SQLSelect),
                               L"c" + std::to_wstring(w.number), "select list");
            w.check.ExpectText(Read(composer, &_clsTessary::get_SQLFrom), L"t" + std::to_wstring(k),
                               "table");
            w.check.ExpectText(Read(composer, &_clsTessary::get_SQLWhere), where, "condition");
            w.calls += 3;
            const std::wstring expected = Statement(w.number, k, round) + L";";
            // Even rounds read the statement through the interface, odd rounds by name through
            // IDispatch; the late-bound read counts as two calls.
            if (round % 2 == 0) {
                w.check.ExpectText(Read(composer, &_clsTessary::get_SQLOutputString), expected,
                                   "statement");
                ++w.calls;
            } else {
                ComPtr<IDispatch> object;
                composers[k].As(&object);
                w.calls += 2;
                w.check.ExpectText(ReadText(object.Get(), L"SQLOutputString"), expected,
                                   "late-bound statement");
            }
        }
    }
    for (auto& composer : composers) {
        // Detach gives up ownership, so the count can be read from Release; 0 proves that the
        // rounds leaked no reference.
        w.check.ExpectEq(composer.Detach()->Release(), 0UL, "worker's composer released");
    }
}

DWORD WINAPI Run(void* worker) {
    Work(*static_cast<Worker*>(worker));
    return 0;
}

}  // namespace

int main() {
    Checker check;
    {
        // The main apartment keeps the DLL loaded while the workers come and go.
        const Apartment apartment;
        ComPtr<_clsTessary> first;
        check.ExpectHr(CreateComposer(first), S_OK, "CoCreateInstance on the main thread");
        first.Reset();

        // Manual-reset, so that one SetEvent releases all eight workers; an auto-reset event would
        // let just one through.
        const HANDLE start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        // Sized once and never grown, because the threads keep pointers to its elements.
        std::vector<Worker> workers(kThreads);
        std::vector<HANDLE> threads;
        std::vector<HANDLE> ready;
        for (int i = 0; i < kThreads; ++i) {
            workers[i].number = i;
            workers[i].start = start;
            workers[i].ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            ready.push_back(workers[i].ready);
            threads.push_back(CreateThread(nullptr, 0, Run, &workers[i], 0, nullptr));
        }
        // All composers exist before any works, so that the calls really overlap.
        WaitForMultipleObjects(kThreads, ready.data(), TRUE, INFINITE);
        // Timing starts once the workers are ready, so thread start and object creation are left
        // out.
        const ULONGLONG begin = GetTickCount64();
        SetEvent(start);
        // Only after this wait may the workers' counters and checkers be read.
        WaitForMultipleObjects(kThreads, threads.data(), TRUE, INFINITE);
        const ULONGLONG elapsed = GetTickCount64() - begin;

        long calls = 0;
        for (int i = 0; i < kThreads; ++i) {
            check.Merge(workers[i].check);
            calls += workers[i].calls;
            CloseHandle(threads[i]);
            CloseHandle(ready[i]);
        }
        CloseHandle(start);
        // Per composer an even round makes 1 put + 3 reads + 1 = 5 calls and an odd one 1 + 3 + 2
        // = 6, so 8 x 3 x 200 x 11 = 52800. A worker that returned early makes the sum fall short.
        check.ExpectEq(calls, long{kThreads} * kComposersPerThread * (kRounds / 2) * (5 + 6),
                       "every call made");
        std::printf("%d threads x %d composers: %ld calls checked in %llu ms\n", kThreads,
                    kComposersPerThread, calls, static_cast<unsigned long long>(elapsed));
        check.ExpectHr(CanUnloadNow(), S_OK, "every object released");
    }
    return check.Finish();
}
