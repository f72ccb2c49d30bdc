// Start-up benchmark: starts Translator.exe and a bare Win32 window of the
// same outer size by turns, and prints how long each takes from
// CreateProcess to a visible top-level window, how much memory each holds
// once shown, and the size of Translator.exe. It only reports; the targets
// are printed beside the figures.
//
//   startup_bench.exe [repetitions] [--steps]     (default 15 repetitions)
//
// The programs are copied into a fresh temporary folder and started from
// there, so Translator.exe finds no hotkey.txt and shows no message box.
// --steps adds step_window.exe with 1, 2 and 3 of Translator.exe's start-up
// steps on top of the bare window, to tell which step costs what.
#include "bench/win32/median.h"
#include "bench/win32/scratch_folder.h"
#include "bench/win32/started_program.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Times in milliseconds; kSettleMs is how long a shown program runs before its memory is read, and
// the pause separates consecutive starts.
constexpr DWORD kVisibleTimeoutMs = 30000;
constexpr DWORD kSettleMs = 500;
constexpr DWORD kCloseTimeoutMs = 10000;
constexpr DWORD kPauseBetweenRunsMs = 100;
constexpr double kMiB = 1024.0 * 1024.0;

// Targets, reported beside the figures.
constexpr double kVisibleRatioTarget = 1.5;
// Compared against the difference of medians between Translator.exe and the bare window, in MiB.
constexpr double kExtraMemoryTargetMiB = 4.0;
constexpr double kExeSizeTargetMiB = 1.5;

// One counted successful run: its start-to-visible time and the memory read after settling.
struct Sample {
    double visibleMs = 0;
    bench::MemoryFigures memory;
};

// Everything gathered for one program across runs; the counters grow only on counted runs, and
// windowClass and windowRect come from the first counted run that showed a window.
struct Series {
    std::string name;
    std::wstring path;
    std::wstring arguments;
    std::vector<Sample> samples;
    int hooked = 0;
    int seenByWinEvent = 0;
    int seenByPoll = 0;
    int closedByMessage = 0;
    int terminated = 0;
    int nonZeroExit = 0;
    int failures = 0;
    std::wstring windowClass; // of the window seen, for the record
    RECT windowRect{};
};

// Cuts the file name off this executable's path, leaving the folder where the programs under test
// are looked up.
std::wstring OwnFolder() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring own(path, n);
    return own.substr(0, own.find_last_of(L"\\/"));
}

bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Joins the high and low 32-bit halves of the size; gives 0 when the attributes cannot be read.
ULONGLONG FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return 0;
    }
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) {
        narrow += c < 128 ? static_cast<char>(c) : '?';
    }
    return narrow;
}

// A run with counted false is a warm-up: it still starts, waits, settles and closes the program,
// but changes nothing in the series. The StartedProgram destructor ends the process on every
// return path.
void RunOnce(Series& series, bool counted) {
    bench::StartedProgram program(series.path, series.arguments);
    const double visibleMs = program.WaitUntilVisible(kVisibleTimeoutMs);
    // No sample is stored here, so a series can hold fewer samples than there were rounds.
    if (visibleMs < 0) {
        if (counted) {
            ++series.failures;
        }
        std::printf("  %s: no visible window within %lu ms\n", series.name.c_str(),
                    static_cast<unsigned long>(kVisibleTimeoutMs));
        return;
    }
    // Memory is read only after settling, so the figures describe the program kSettleMs after its
    // window appeared.
    program.Settle(kSettleMs);
    Sample sample;
    sample.visibleMs = visibleMs;
    sample.memory = program.Memory();
    // An empty windowClass serves as the flag that nothing has been recorded yet, so only the
    // first counted success fills these fields.
    if (counted && series.windowClass.empty()) {
        wchar_t className[256] = L"";
        GetClassNameW(program.window(), className, 256);
        series.windowClass = className;
        GetWindowRect(program.window(), &series.windowRect);
    }
    // Read before Close, which posts WM_CLOSE to the window this result refers to.
    const bench::SeenBy seenBy = program.seenBy();
    const bench::Ending ending = program.Close(kCloseTimeoutMs);
    if (!counted) {
        return;
    }
    // Each counted success adds one sample; below, any seenBy other than WinEvent counts as
    // polling, and a found window always has one of those two.
    series.samples.push_back(sample);
    series.hooked += program.hooked() ? 1 : 0;
    (seenBy == bench::SeenBy::WinEvent ? series.seenByWinEvent : series.seenByPoll)++;
    (ending == bench::Ending::ClosedByMessage ? series.closedByMessage : series.terminated)++;
    // Exit codes are looked at only for runs closed by WM_CLOSE; a terminated process ends with 1
    // from TerminateProcess.
    if (ending == bench::Ending::ClosedByMessage && program.exitCode() != 0) {
        ++series.nonZeroExit;
    }
}

// Takes one figure from every sample in order, so the result lines up index by index with
// series.samples.
template <typename Field> std::vector<double> Collect(const Series& series, Field field) {
    std::vector<double> values;
    for (const auto& sample : series.samples) {
        values.push_back(field(sample));
    }
    return values;
}

// Gives 0 for an empty list; Max below does the same.
double Min(const std::vector<double>& values) {
    double m = values.empty() ? 0 : values.front();
    for (double v : values) {
        m = v < m ? v : m;
    }
    return m;
}

double Max(const std::vector<double>& values) {
    double m = values.empty() ? 0 : values.front();
    for (double v : values) {
        m = v > m ? v : m;
    }
    return m;
}

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

void PrintMemoryRow(const char* label, const Series& app, const Series& bare,
                    double (*field)(const Sample&)) {
    const double a = bench::Median(Collect(app, field)) / kMiB;
    const double b = bench::Median(Collect(bare, field)) / kMiB;
    std::printf("  %-30s %10.2f MB  %10.2f MB  %+9.2f MB\n", label, a, b, a - b);
}

// Every series, including Translator.exe and the bare window itself, is printed against the bare
// window's medians, so the bare row shows 1.00 x and +0.00 MB.
void PrintSteps(const std::vector<Series>& all) {
    const Series& bare = all[1];
    const auto visible = [](const Sample& s) { return s.visibleMs; };
    const auto pagefile = [](const Sample& s) {
        return static_cast<double>(s.memory.pagefileUsage);
    };
    const auto workingSet = [](const Sample& s) {
        return static_cast<double>(s.memory.workingSet);
    };
    const double bareMs = bench::Median(Collect(bare, visible));
    const double barePagefile = bench::Median(Collect(bare, pagefile));
    const double bareWorkingSet = bench::Median(Collect(bare, workingSet));
    std::printf(
        "\n  Start-up steps on top of the bare window (medians; beside the bare window):\n");
    std::printf("  %-36s %19s  %21s  %21s\n", "", "start-to-visible", "PagefileUsage",
                "WorkingSetSize");
    for (const Series& s : all) {
        const double ms = bench::Median(Collect(s, visible));
        const double pf = bench::Median(Collect(s, pagefile));
        const double ws = bench::Median(Collect(s, workingSet));
        std::printf("  %-36s %6.1f ms (%4.2f x)  %5.2f MB (%+5.2f MB)  %5.2f MB (%+5.2f MB)\n",
                    s.name.c_str(), ms, bareMs > 0 ? ms / bareMs : 0.0, pf / kMiB,
                    (pf - barePagefile) / kMiB, ws / kMiB, (ws - bareWorkingSet) / kMiB);
    }
}

// Expects all[0] to be Translator.exe and all[1] the bare window, in the order main builds them.
void PrintReport(const std::vector<Series>& all, int repetitions, const std::wstring& exeSource) {
    const Series& app = all[0];
    const Series& bare = all[1];
    std::printf("\nStart-up benchmark under this system: %d runs of each program, alternating "
                "(one warm-up run each, not counted)\n",
                repetitions);
    std::printf("Medians; MB = 1048576 bytes.\n\n");
    std::printf("  %-30s %13s  %13s  %12s\n", "", "Translator.exe", "bare_window", "difference");

    const auto visible = [](const Sample& s) { return s.visibleMs; };
    const double appMs = bench::Median(Collect(app, visible));
    const double bareMs = bench::Median(Collect(bare, visible));
    // 0 when the bare median is 0, to avoid dividing by zero.
    const double ratio = bareMs > 0 ? appMs / bareMs : 0;
    std::printf("  %-30s %10.1f ms  %10.1f ms  %9.2f x    target <= %.2f x: %s\n",
                "start-to-visible", appMs, bareMs, ratio, kVisibleRatioTarget,
                Verdict(ratio <= kVisibleRatioTarget));
    std::printf("  %-30s %6.0f..%-4.0f ms  %6.0f..%-4.0f ms\n", "  (least..most)",
                Min(Collect(app, visible)), Max(Collect(app, visible)), Min(Collect(bare, visible)),
                Max(Collect(bare, visible)));
    // The machine's noise moves both programs of a round alike: the ratio
    // within each round, and its median, shakes less than the ratio of medians.
    std::vector<double> roundRatios;
    // Pairs the i-th samples of the two series; 120 ms against 80 ms in one round gives 1.5, and
    // rounds where the bare time is 0 are left out.
    for (std::size_t i = 0; i < app.samples.size() && i < bare.samples.size(); ++i) {
        if (bare.samples[i].visibleMs > 0) {
            roundRatios.push_back(app.samples[i].visibleMs / bare.samples[i].visibleMs);
        }
    }
    const double roundRatio = bench::Median(roundRatios);
    std::printf("  %-30s %42.2f x    target <= %.2f x: %s\n", "  ratio within a round, median",
                roundRatio, kVisibleRatioTarget, Verdict(roundRatio <= kVisibleRatioTarget));
    std::printf("\n  memory %lu ms after showing:\n", static_cast<unsigned long>(kSettleMs));
    const auto privateUsage = [](const Sample& s) {
        return static_cast<double>(s.memory.privateUsage);
    };
    const auto pagefile = [](const Sample& s) {
        return static_cast<double>(s.memory.pagefileUsage);
    };
    const auto workingSet = [](const Sample& s) {
        return static_cast<double>(s.memory.workingSet);
    };
    const auto committed = [](const Sample& s) {
        return static_cast<double>(s.memory.privateCommitted);
    };
    PrintMemoryRow("PrivateUsage", app, bare, privateUsage);
    PrintMemoryRow("PagefileUsage", app, bare, pagefile);
    PrintMemoryRow("WorkingSetSize", app, bare, workingSet);
    PrintMemoryRow("private committed (VirtualQuery)", app, bare, committed);

    // Private bytes when the system reports them, else the page-file usage.
    const bool havePrivate =
        Min(Collect(app, privateUsage)) > 0 && Min(Collect(bare, privateUsage)) > 0;
    // The unary plus turns each capture-less lambda into a plain function pointer, so both arms of
    // the conditional have the same type.
    const auto judged = havePrivate ? +privateUsage : +pagefile;
    const double extra =
        (bench::Median(Collect(app, judged)) - bench::Median(Collect(bare, judged))) / kMiB;
    std::printf("  %s%s: Translator.exe uses %+.2f MB beside the bare window; target <= +%.2f MB: "
                "%s\n",
                havePrivate ? "PrivateUsage" : "PagefileUsage",
                havePrivate ? "" : " (PrivateUsage is reported as 0 here)", extra,
                kExtraMemoryTargetMiB, Verdict(extra <= kExtraMemoryTargetMiB));

    // The size is taken from the copy's source next to this executable.
    const ULONGLONG size = FileSize(exeSource);
    const double sizeMiB = static_cast<double>(size) / kMiB;
    std::printf("\n  Translator.exe size: %llu bytes = %.2f MB; target <= %.2f MB: %s\n", size,
                sizeMiB, kExeSizeTargetMiB, Verdict(sizeMiB <= kExeSizeTargetMiB));

    // Only --steps adds series beyond the first two.
    if (all.size() > 2) {
        PrintSteps(all);
    }

    std::printf("\n  How it went:\n");
    for (const Series* s = all.data(); s != all.data() + all.size(); ++s) {
        std::printf("  %s: window seen: class \"%s\", %ld x %ld; WinEvent hook set in %d runs;\n"
                    "    window first noticed by the WinEvent hook %d times, by polling %d times;\n"
                    "    closed by WM_CLOSE %d (exit code not 0: %d), terminated %d; failed %d\n",
                    s->name.c_str(), Narrow(s->windowClass).c_str(),
                    s->windowRect.right - s->windowRect.left,
                    s->windowRect.bottom - s->windowRect.top, s->hooked, s->seenByWinEvent,
                    s->seenByPoll, s->closedByMessage, s->nonZeroExit, s->terminated, s->failures);
    }
}

} // namespace

int main(int argc, char** argv) {
    int repetitions = 15;
    bool steps = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--steps") {
            steps = true;
            continue;
        }
        // The last number given wins; text that is not a number parses as 0 and is refused with
        // the usage line.
        repetitions = std::atoi(argv[i]);
        if (repetitions < 1 || repetitions > 1000) {
            std::fprintf(stderr, "usage: startup_bench [repetitions 1..1000] [--steps]\n");
            return 2;
        }
    }
    try {
        const std::wstring bin = OwnFolder();
        const std::wstring appSource = bin + L"\\Translator.exe";
        // The order sets the indices used later: 0 is Translator.exe, 1 the bare window, 2
        // step_window.exe.
        std::vector<std::wstring> sources = {appSource, bin + L"\\bare_window.exe"};
        if (steps) {
            sources.push_back(bin + L"\\step_window.exe");
        }
        for (const auto& path : sources) {
            if (!FileExists(path)) {
                std::fprintf(stderr, "missing %s\n", Narrow(path).c_str());
                return 2;
            }
        }
        // Built after the existence checks and destroyed at the end of the try block, after every
        // run has ended its process, so the copies are no longer in use when deleted.
        bench::ScratchFolder folder;
        std::vector<Series> all(2);
        all[0].name = "Translator.exe";
        all[0].path = folder.CopyIn(sources[0]);
        all[1].name = "bare_window";
        all[1].path = folder.CopyIn(sources[1]);
        if (steps) {
            const std::wstring stepWindow = folder.CopyIn(sources[2]);
            const char* names[] = {"+ imported DLLs", "+ imported DLLs, COM",
                                   "+ imported DLLs, COM, controls"};
            // Step n is passed as the only argument, so the three series share one copy of
            // step_window.exe.
            for (int n = 1; n <= 3; ++n) {
                Series s;
                s.name = std::string("bare ") + names[n - 1];
                s.path = stepWindow;
                s.arguments = std::to_wstring(n);
                all.push_back(s);
            }
        }
        // Refuses to run when the scratch folder already holds a hotkey.txt.
        if (FileExists(folder.path() + L"\\hotkey.txt")) {
            std::fprintf(stderr, "hotkey.txt in the temporary folder\n");
            return 2;
        }
        std::printf("Running from %s\n", Narrow(folder.path()).c_str());

        std::printf("Start-to-visible of each run, in ms:");
        for (const auto& s : all) {
            std::printf(" %s;", s.name.c_str());
        }
        std::printf("\n");
        // One uncounted warm-up run per program, each followed by a pause.
        for (auto& s : all) {
            RunOnce(s, false);
            Sleep(kPauseBetweenRunsMs);
        }
        for (int i = 0; i < repetitions; ++i) {
            // Each program takes the first place by turns, so that drifts of
            // the machine hit all alike.
            for (std::size_t k = 0; k < all.size(); ++k) {
                Sleep(kPauseBetweenRunsMs);
                // Rotating start: with three series, round 0 runs 0, 1, 2, round 1 runs 1, 2, 0
                // and round 2 runs 2, 0, 1.
                RunOnce(all[(k + static_cast<std::size_t>(i)) % all.size()], true);
            }
            std::printf("  run %2d:", i + 1);
            for (const auto& s : all) {
                // Shows the latest stored sample; after a failed run this is still an earlier
                // round's figure, or 0 when there is none yet.
                std::printf(" %7.1f ms", s.samples.empty() ? 0.0 : s.samples.back().visibleMs);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
        int failures = 0;
        // A series with no sample at all stops the program with exit code 1 before any report, so
        // no median is taken of an empty list.
        for (const auto& s : all) {
            if (s.samples.empty()) {
                std::fprintf(stderr, "no successful run of %s\n", s.name.c_str());
                return 1;
            }
            failures += s.failures;
        }
        PrintReport(all, repetitions, appSource);
        // Returns 1 when any counted run failed to show a window, even though the report was
        // printed.
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        return 1;
    }
}
