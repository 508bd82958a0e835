// The throughput benchmark: smalltxt's PCL and PostScript jobs against the
// peer on the same corpus, run interleaved after a warm-up; the peak memory
// from 1 MB to 1 GB of input; the start-up time. Prints a plain table and
// the same as Markdown.
//
// Usage: smalltxt_bench --smalltxt PATH [--enscript PATH|none] [--cache DIR]
//        [--include DIR] [--runs N] [--startup-runs N] [--markdown FILE]
//        [--no-memory] [--corpus-only]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench_table.h"
#include "child_run.h"
#include "corpus.h"

namespace {

// Filled once by parseOptions and read-only afterwards. The two run counts are at least 1 after
// parsing, which median and the least/most searches rely on, because they read a first sample
// without checking for one.
struct Options {
    std::string smalltxt;
    std::string enscript; // empty: looked up on PATH; "none": left out
    // Relative to the working directory. Besides the corpus it receives empty.txt for the start-up
    // runs and, unless --markdown names another file, bench.md.
    std::string cacheDir = "bench-data";
    std::string includeDir = "/usr/include";
    std::string markdownPath; // empty: cacheDir/bench.md
    int runs = 5;
    int startupRuns = 200;
    bool memory = true;
    bool corpusOnly = false;
};

// One command line with its measurements. makeJobs fills it by position up to exitCode and leaves
// terminal at its default, so a field inserted in the middle would shift the values of those
// initialisers.
struct Job {
    std::string label;     // as shown in the table
    std::string peerLabel; // the peer job it is compared with; empty for a peer
    const char* goal = ""; // the ratio to reach
    std::vector<std::string> argv;
    // Timed runs, one per round. The warm-up run is not stored here, so it cannot affect a median.
    std::vector<ChildMeasure> samples;
    // Counted in the warm-up, because the timed runs send their output to /dev/null.
    std::uint64_t outputBytes = 0;
    // The warm-up's code, replaced by the code of any later run that is not 0. A single failed
    // round therefore stays visible in the table, and so does -1 for a child ended by a signal.
    int exitCode = 0;
    bool terminal = false; // run with a silent controlling terminal
};

// Exit code 2 is shared with a failed corpus. Being noreturn, it can end a branch of a function
// that must return a value.
[[noreturn]] void usage(const char* message) {
    std::fprintf(stderr, "smalltxt_bench: %s\n", message);
    std::fprintf(stderr, "usage: smalltxt_bench --smalltxt PATH [--enscript PATH|none] "
                         "[--cache DIR] [--include DIR] [--runs N] [--startup-runs N] "
                         "[--markdown FILE] [--no-memory] [--corpus-only]\n");
    std::exit(2);
}

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i onto it, so the loop's own ++i then steps past it.
        // With "--runs 7" at i = 3, the call leaves i at 4 and the loop goes on at 5. The value is
        // taken whatever it looks like, even if it starts with a dash.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(("missing value after " + a).c_str());
            return argv[++i];
        };
        if (a == "--smalltxt")
            o.smalltxt = value();
        else if (a == "--enscript")
            o.enscript = value();
        else if (a == "--cache")
            o.cacheDir = value();
        else if (a == "--include")
            o.includeDir = value();
        else if (a == "--markdown")
            o.markdownPath = value();
        else if (a == "--runs")
            o.runs = std::max(1, std::atoi(value().c_str()));
        else if (a == "--startup-runs")
            o.startupRuns = std::max(1, std::atoi(value().c_str()));
        else if (a == "--no-memory")
            o.memory = false;
        else if (a == "--corpus-only")
            o.corpusOnly = true;
        else
            usage(("unknown argument " + a).c_str());
    }
    // Checked after the loop, so the order of the arguments does not matter. Making the corpus
    // alone needs no program to measure.
    if (o.smalltxt.empty() && !o.corpusOnly) usage("--smalltxt is required");
    // Derived here and not in the initialiser, because --cache may have changed the directory.
    if (o.markdownPath.empty()) o.markdownPath = o.cacheDir + "/bench.md";
    return o;
}

// Gives the first executable match in PATH order, or an empty string, which the callers read as
// "not installed".
std::string findOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    // For "/usr/bin:/bin" the pieces start at 0 and 9. After the last piece, end is the size, 13,
    // so start becomes 14 and the loop ends.
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

// The corpus is made in a child, so that the file list's heap never becomes
// part of the benchmark's own memory (and so of every child's peak RSS).
CorpusInfo corpusOf(const Options& o) {
    // Empties the stdio buffers before the fork, so that the child does not inherit a copy of
    // output still waiting to be written.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    // The exit code carries one bit back to the parent: 0 for a corpus found in the cache, 3 for
    // one just made. _exit leaves out the atexit handlers and stdio flushing that belong to the
    // parent.
    if (pid == 0) _exit(ensureCorpus(o.cacheDir, o.includeDir).fromCache ? 0 : 3);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Anything but a normal exit with 0 or 3 means the corpus cannot be relied on, so no job is
    // run.
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) {
        std::fprintf(stderr, "smalltxt_bench: making the corpus failed\n");
        std::exit(2);
    }
    // The second call finds the file the child left and so fills in the details without the costly
    // work. Its fromCache would describe that second look, so the child's answer replaces it.
    CorpusInfo info = ensureCorpus(o.cacheDir, o.includeDir);
    info.fromCache = WEXITSTATUS(status) == 0;
    return info;
}

// With a key, gives the first line that begins with it; with a null key, the first line of the
// file. An unreadable file and a missing key both give an empty string.
std::string firstLineOf(const std::string& path, const char* key) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (key == nullptr || line.rfind(key, 0) == 0) return line;
    return "";
}

std::string machineLine() {
    std::string cpu = firstLineOf("/proc/cpuinfo", "model name");
    // Drops the key, the colon and the blank after it: "model name : X" becomes "X".
    if (std::size_t colon = cpu.find(':'); colon != std::string::npos) cpu = cpu.substr(colon + 2);
    utsname name{};
    ::uname(&name);
    return format("%s, %ld cores, %s %s %s", cpu.empty() ? "unknown CPU" : cpu.c_str(),
                  ::sysconf(_SC_NPROCESSORS_ONLN), name.sysname, name.release, name.machine);
}

std::string loadLine() {
    std::string load = firstLineOf("/proc/loadavg", nullptr);
    // Cuts before the third space, which keeps the three averages: "0.10 0.20 0.30 1/234 5678"
    // becomes "0.10 0.20 0.30". On an empty line the searches all fail and the result stays empty.
    return load.substr(0, load.find(' ', load.find(' ', load.find(' ') + 1) + 1));
}

// A command line for sh, each word quoted.
std::string shellWords(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        // Inside single quotes sh treats every character literally except the quote itself. That
        // one is written as a closing quote, an escaped quote and a new opening quote, so it's
        // becomes 'it'\''s'.
        std::string quoted = "'";
        for (char c : word)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += (line.empty() ? "" : " ") + quoted + "'";
    }
    return line;
}

// Builds the job list in table order. The labels serve as keys: peerOf matches peerLabel against
// them and pdfTable looks up four of them by their full text, so a changed label must be changed
// in those places too.
std::vector<Job> makeJobs(const Options& o, const std::string& enscript, const std::string& ps2pdf,
                          const std::string& in) {
    // warmUpAndCount and pdfTable search for exactly this argument to turn the output to standard
    // output, so the spelling must agree in all three places.
    const std::string out = "-P/dev/null";
    std::vector<Job> jobs = {
        {"smalltxt PCL, defaults", "enscript -2r", "10x", {o.smalltxt, out, in}, {}, 0, 0},
        {"smalltxt PS (-Mps), defaults",
         "enscript -2r",
         "10x",
         {o.smalltxt, "-Mps", out, in},
         {},
         0,
         0},
        {"smalltxt PCL, -n5 -g2 -h4",
         "enscript -2rG -C",
         "5x",
         {o.smalltxt, "-n5", "-g2", "-h4", out, in},
         {},
         0,
         0},
        {"smalltxt PS, -n5 -g2 -h4",
         "enscript -2rG -C",
         "5x",
         {o.smalltxt, "-Mps", "-n5", "-g2", "-h4", out, in},
         {},
         0,
         0},
    };
    // The PDF jobs against the peer's way to a PDF, enscript and ps2pdf.
    jobs.push_back({"smalltxt PDF (-Mpdf), defaults",
                    ps2pdf.empty() || enscript.empty() ? "" : "enscript -2r | ps2pdf",
                    "100x",
                    {o.smalltxt, "-Mpdf", out, in},
                    {},
                    0,
                    0});
    // With an empty peerLabel this row gets no ratio, since no job has an empty label.
    jobs.push_back({"smalltxt PDF, -n5 -g2 -h4",
                    "",
                    "",
                    {o.smalltxt, "-Mpdf", "-n5", "-g2", "-h4", out, in},
                    {},
                    0,
                    0});
    // Without enscript these rows are absent. The jobs that name them as peers still run, with an
    // empty ratio cell.
    if (!enscript.empty()) {
        jobs.push_back(
            {"enscript -2r", "", "", {enscript, "-2r", "-q", "-o", "/dev/null", in}, {}, 0, 0});
        // The pipeline already ends on standard output, so the warm-up can count it without
        // changing an argument. Its exit code is that of ps2pdf, the last command.
        if (!ps2pdf.empty())
            jobs.push_back({"enscript -2r | ps2pdf",
                            "",
                            "",
                            {"/bin/sh", "-c",
                             shellWords({enscript, "-2r", "-q", "-p", "-", in}) + " | " +
                                 shellWords({ps2pdf, "-", "-"})},
                            {},
                            0,
                            0});
        jobs.push_back({"enscript -2rG -C",
                        "",
                        "",
                        {enscript, "-2rG", "-C", "-q", "-o", "/dev/null", in},
                        {},
                        0,
                        0});
    }
    // Run from a terminal, as a user would: smalltxt looks for a key there.
    for (int i = 0; i < 2; ++i) {
        // Copies the first two entries, the PCL and PS jobs with defaults, so those must stay in
        // front. It has to be a copy and not a reference, because push_back may move the vector's
        // elements. The peer label is kept, so these rows show a ratio too, but no goal.
        Job job = jobs[static_cast<std::size_t>(i)];
        job.label += ", from a terminal";
        job.goal = "";
        job.terminal = true;
        jobs.push_back(job);
    }
    return jobs;
}

// The job's output once through a pipe, counted; this round is the warm-up.
void warmUpAndCount(Job& job) {
    // Works on a copy, so the timed rounds keep writing to /dev/null and do not pay for a pipe.
    std::vector<std::string> argv = job.argv;
    for (std::string& a : argv) {
        if (a == "-P/dev/null") a = "-Pstdout";
        if (a == "/dev/null") a = "-"; // enscript -o -
    }
    // No path and no feed are set, because each job names the corpus among its arguments.
    ChildInput input;
    input.terminal = job.terminal;
    ChildMeasure m = runChild(argv, input, true);
    job.outputBytes = m.stdoutBytes;
    job.exitCode = m.exitCode;
}

// All jobs are warmed up before the first timed run. Then each round runs every job once, so that
// a slow change in the machine's load falls on all of them and not on one job's whole series.
void runRounds(std::vector<Job>& jobs, int runs) {
    for (Job& job : jobs)
        warmUpAndCount(job);
    for (int round = 1; round <= runs; ++round) {
        std::fprintf(stderr, "\rround %d of %d", round, runs);
        for (Job& job : jobs) {
            ChildInput input;
            input.terminal = job.terminal;
            job.samples.push_back(runChild(job.argv, input));
            if (job.samples.back().exitCode != 0) job.exitCode = job.samples.back().exitCode;
        }
    }
    std::fprintf(stderr, "\n");
}

// Takes the values by copy because it sorts them, and needs at least one. {5, 1, 3} gives 3; {4,
// 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double medianWall(const Job& job) {
    std::vector<double> walls;
    for (const ChildMeasure& m : job.samples)
        walls.push_back(m.wallSeconds);
    return median(walls);
}

// Taken independently of the wall median, so the two figures in a row may come from different
// runs.
double medianCpu(const Job& job) {
    std::vector<double> cpus;
    for (const ChildMeasure& m : job.samples)
        cpus.push_back(m.cpuSeconds);
    return median(cpus);
}

// The spread of the timed runs, which a shared machine makes wide.
std::string wallRange(const Job& job) {
    double least = job.samples.front().wallSeconds;
    double most = least;
    for (const ChildMeasure& m : job.samples) {
        least = std::min(least, m.wallSeconds);
        most = std::max(most, m.wallSeconds);
    }
    // Seconds to whole milliseconds: 0.0312 and 0.0458 give "31-46".
    return format("%.0f-%.0f", least * 1e3, most * 1e3);
}

// The highest run counts here, not the median, since the question is how much memory a job can
// need.
long peakRss(const std::vector<ChildMeasure>& samples) {
    long peak = 0;
    for (const ChildMeasure& m : samples)
        peak = std::max(peak, m.peakRssKiB);
    return peak;
}

// Binary units, unlike the decimal megabytes of the other columns: 2560 KiB gives "2.5".
std::string mib(long kib) {
    return format("%.1f", kib / 1024.0);
}

// The result points into the vector, so it holds as long as no job is added. A peer without
// samples is passed over, because its median could not be taken.
const Job* peerOf(const std::vector<Job>& jobs, const Job& job) {
    for (const Job& other : jobs)
        if (other.label == job.peerLabel && !other.samples.empty()) return &other;
    return nullptr;
}

// Expects runRounds to have filled the samples. Header, alignment flags and the cells of each row
// are parallel lists of ten, so a new column needs an entry in all three.
BenchTable throughputTable(const std::vector<Job>& jobs) {
    BenchTable t{{"job", "median ms", "min-max ms", "cpu ms", "MB/s", "vs enscript", "goal",
                  "peak RSS MiB", "output MB", "exit"},
                 {},
                 {false, true, true, true, true, true, true, true, true, true}};
    for (const Job& job : jobs) {
        double wall = medianWall(job);
        const Job* peer = peerOf(jobs, job);
        // The peer's time over the job's own, so more than 1 means the job is faster: 500 ms
        // against 50 ms gives "10.00x".
        std::string ratio = peer != nullptr ? format("%.2fx", medianWall(*peer) / wall) : "";
        // The rate divides the fixed corpus size by the median, as every job here reads the whole
        // corpus: 20 MB in 0.050 s gives 400.0 MB/s.
        t.rows.push_back({job.label, format("%.1f", wall * 1e3), wallRange(job),
                          format("%.1f", medianCpu(job) * 1e3),
                          format("%.1f", kCorpusBytes / 1e6 / wall), ratio, job.goal,
                          mib(peakRss(job.samples)), format("%.1f", job.outputBytes / 1e6),
                          format("%d", job.exitCode)});
    }
    return t;
}

// Times runs on an empty file, where start-up is nearly all the work. The /bin/true row shows what
// starting any process costs, to be set against the others. There is no warm-up round, so the
// first runs count as samples too.
BenchTable startupTable(const Options& o, const std::string& empty) {
    std::vector<Job> jobs = {
        {"fork/exec floor (/bin/true)", "", "", {"/bin/true"}, {}, 0, 0},
        {"smalltxt PCL, empty input", "", "", {o.smalltxt, "-P/dev/null", empty}, {}, 0, 0},
        {"smalltxt PS, empty input", "", "", {o.smalltxt, "-Mps", "-P/dev/null", empty}, {}, 0, 0},
        {"smalltxt PDF, empty input",
         "",
         "",
         {o.smalltxt, "-Mpdf", "-P/dev/null", empty},
         {},
         0,
         0},
    };
    for (int i = 0; i < o.startupRuns; ++i)
        for (Job& job : jobs)
            job.samples.push_back(runChild(job.argv, ChildInput{}));
    BenchTable t{
        {"start-up", "median ms", "min ms", "peak RSS MiB"}, {}, {false, true, true, true}};
    // The least time stands beside the median because it is the run least disturbed by other
    // processes.
    for (const Job& job : jobs) {
        double least = job.samples.front().wallSeconds;
        for (const ChildMeasure& m : job.samples)
            least = std::min(least, m.wallSeconds);
        t.rows.push_back({job.label, format("%.2f", medianWall(job) * 1e3),
                          format("%.2f", least * 1e3), mib(peakRss(job.samples))});
    }
    return t;
}

std::string megabytes(std::uint64_t bytes) {
    // Whole decimal megabytes, rounded down: 1,999,999 bytes show as "1 MB".
    return format("%llu MB", static_cast<unsigned long long>(bytes / 1000000));
}

// Standard input from a pipe that carries the corpus, repeated; the last
// row prints the same gigabyte on far fewer, taller pages.
BenchTable memoryTable(const Options& o, const std::string& corpus) {
    struct Size {
        std::uint64_t bytes;
        std::vector<std::string> options;
    };
    // Set against the 20 MB corpus, the first size is a part of it, the second is five copies and
    // the gigabyte is fifty.
    const Size sizes[] = {{1'000'000, {}},
                          {100'000'000, {}},
                          {1'000'000'000, {}},
                          {1'000'000'000, {"-l1000", "-s10"}}};
    BenchTable t{{"input (pipe)", "options", "PCL read", "PCL peak RSS MiB", "PCL MB/s", "PS read",
                  "PS peak RSS MiB", "PS MB/s", "PDF read", "PDF peak RSS MiB", "PDF MB/s"},
                 {},
                 {false, false, true, true, true, true, true, true, true, true, true}};
    for (const Size& size : sizes) {
        std::fprintf(stderr, "memory run, %s\n", megabytes(size.bytes).c_str());
        std::string options;
        for (const std::string& option : size.options)
            options += (options.empty() ? "" : " ") + option;
        // Two leading cells, then three from each of the three models, which makes the eleven
        // columns of the header.
        std::vector<std::string> row = {megabytes(size.bytes),
                                        options.empty() ? "defaults" : options};
        // The empty string stands for PCL, the model used when no -M option is given, and adds no
        // argument.
        for (const char* model : {"", "-Mps", "-Mpdf"}) {
            // No input file is named, so the program reads the pipe on its standard input.
            std::vector<std::string> args = {o.smalltxt, "-P/dev/null"};
            if (*model != '\0') args.push_back(model);
            args.insert(args.end(), size.options.begin(), size.options.end());
            // One run per cell group, without repeats, so the speeds here are rougher than the
            // medians of the throughput table.
            ChildMeasure m = runChild(args, ChildInput{corpus, size.bytes});
            // Shows what the pipe really took, which is less than the size asked for if the child
            // stops reading early. The rate below uses the same number.
            row.push_back(megabytes(m.fedBytes));
            row.push_back(mib(m.peakRssKiB));
            row.push_back(format("%.1f", m.fedBytes / 1e6 / m.wallSeconds));
        }
        t.rows.push_back(row);
    }
    return t;
}

// Matches the full label and gives null when there is none. As with peerOf, the pointer leads into
// the vector.
const Job* jobLabelled(const std::vector<Job>& jobs, const std::string& label) {
    for (const Job& job : jobs)
        if (job.label == label) return &job;
    return nullptr;
}

// The PDF job beside the PostScript one: its speed as a share of theirs, its
// size against what ps2pdf makes of the PostScript job (run once here).
BenchTable pdfTable(const std::vector<Job>& jobs, const std::string& ps2pdf) {
    BenchTable t{{"PDF job", "PS median ms", "PDF median ms", "PDF speed / PS speed", "PS MB",
                  "PDF MB", "ps2pdf of the PS job MB", "PDF / ps2pdf"},
                 {},
                 {false, true, true, true, true, true, true, true}};
    const std::pair<const char*, const char*> pairs[] = {
        {"smalltxt PS (-Mps), defaults", "smalltxt PDF (-Mpdf), defaults"},
        {"smalltxt PS, -n5 -g2 -h4", "smalltxt PDF, -n5 -g2 -h4"},
    };
    for (const auto& [psLabel, pdfLabel] : pairs) {
        const Job* ps = jobLabelled(jobs, psLabel);
        const Job* pdf = jobLabelled(jobs, pdfLabel);
        // A pair whose labels do not both match leaves out its row without a message.
        if (ps == nullptr || pdf == nullptr) continue;
        std::string converted, share;
        // Without ps2pdf the last two cells stay empty and the speed comparison is still shown.
        if (!ps2pdf.empty()) {
            std::vector<std::string> psArgs = ps->argv;
            for (std::string& a : psArgs)
                if (a == "-P/dev/null") a = "-Pstdout";
            // Runs the PostScript job again with its output piped into ps2pdf. The bytes counted
            // are the finished PDF; the time of this run is not used.
            ChildMeasure m = runChild(
                {"/bin/sh", "-c", shellWords(psArgs) + " | " + shellWords({ps2pdf, "-", "-"})},
                ChildInput{}, true);
            converted = format("%.2f", m.stdoutBytes / 1e6);
            // Below 1 means the direct PDF is the smaller one: 6 MB against 8 MB gives "0.75".
            share = format("%.2f", static_cast<double>(pdf->outputBytes) /
                                       static_cast<double>(m.stdoutBytes));
        }
        // Both jobs read the same corpus, so the speeds relate inversely to the times: 60 ms for
        // PS and 40 ms for PDF give "1.50".
        t.rows.push_back({pdfLabel, format("%.1f", medianWall(*ps) * 1e3),
                          format("%.1f", medianWall(*pdf) * 1e3),
                          format("%.2f", medianWall(*ps) / medianWall(*pdf)),
                          format("%.2f", ps->outputBytes / 1e6),
                          format("%.2f", pdf->outputBytes / 1e6), converted, share});
    }
    return t;
}

// Reports the first line the program prints for --version, or its path when it prints nothing
// there. An empty argument means there is no peer.
std::string peerVersion(const std::string& enscript) {
    if (enscript.empty()) return "not installed";
    std::string command = "'" + enscript + "' --version 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    char line[256] = "";
    if (pipe != nullptr) {
        // A failed read means there was no output, and the empty text then leads to the path.
        if (std::fgets(line, sizeof line, pipe) == nullptr) line[0] = '\0';
        ::pclose(pipe);
    }
    std::string text = line;
    // The caller adds its own line end.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text.empty() ? enscript : text;
}

} // namespace

int main(int argc, char** argv) {
    Options o = parseOptions(argc, argv);
    ::unsetenv("SMALLTXT"); // the user's own defaults would change the jobs
    CorpusInfo corpus = corpusOf(o);
    // Standard output carries just the path, so a script can capture it.
    if (o.corpusOnly) {
        std::printf("%s\n", corpus.path.c_str());
        return 0;
    }
    // "none" turns the peer off, no option means a search on PATH, and anything else is taken as
    // the path without a check.
    std::string enscript = o.enscript == "none" ? ""
                           : o.enscript.empty() ? findOnPath("enscript")
                                                : o.enscript;
    std::string empty = o.cacheDir + "/empty.txt";
    // The temporary stream creates the file or cuts it to zero length, and closes it at the end of
    // the statement.
    std::ofstream{empty, std::ios::trunc};

    std::string head;
    head += "Machine: " + machineLine() + "\n";
    // Read before the first job, so the figure shows how busy the machine was without the load of
    // the jobs themselves.
    head += "Load average at start: " + loadLine() + "\n";
    head += format("Corpus: %s, %llu bytes: %llu header files, %llu generated bytes%s\n",
                   corpus.path.c_str(), static_cast<unsigned long long>(kCorpusBytes),
                   static_cast<unsigned long long>(corpus.headerFiles),
                   static_cast<unsigned long long>(corpus.generatedBytes),
                   corpus.fromCache ? " (cached)" : "");
    head += "Peer: " + peerVersion(enscript) + "\n";
    head += format("Runs: %d each, interleaved, after one warm-up round; medians\n", o.runs);
    // Progress goes to standard error, so the tables on standard output can be redirected on their
    // own.
    std::fprintf(stderr, "corpus %s ready; %d rounds of %s\n", corpus.path.c_str(), o.runs,
                 enscript.empty() ? "6 jobs (no enscript)" : "8 jobs");

    const std::string ps2pdf = findOnPath("ps2pdf");
    std::vector<Job> jobs = makeJobs(o, enscript, ps2pdf, corpus.path);
    // Must come before throughputTable and pdfTable, which take medians of the samples and sizes
    // from the warm-up.
    runRounds(jobs, o.runs);
    BenchTable throughput = throughputTable(jobs);
    std::fprintf(stderr, "PDF against PostScript\n");
    BenchTable pdf = pdfTable(jobs, ps2pdf);
    std::fprintf(stderr, "start-up, %d runs each\n", o.startupRuns);
    BenchTable startup = startupTable(o, empty);
    std::vector<BenchTable> tables = {throughput, pdf, startup};
    // The longest part by volume: each of the three models is offered 1 + 100 + 1000 + 1000 MB,
    // about 6.3 GB together, which is why --no-memory exists as a switch.
    if (o.memory) tables.push_back(memoryTable(o, corpus.path));

    std::string plain = head;
    std::string markdown = head;
    // Both texts are built from the same tables, so the plain and the Markdown figures agree.
    for (const BenchTable& t : tables) {
        plain += "\n" + plainTable(t);
        markdown += "\n" + markdownTable(t);
    }
    std::printf("%s\n--- Markdown (also in %s) ---\n\n%s", plain.c_str(), o.markdownPath.c_str(),
                markdown.c_str());
    // Replaces an earlier result file. It receives the header lines and the Markdown tables, not
    // the plain ones.
    std::ofstream(o.markdownPath) << markdown;
    return 0;
}
