// Jobs through the queues of a real print scheduler, the private one of
// tests/cups/private_cupsd.sh: what a raw queue passes on to the printer,
// what a PostScript queue and the cups-pdf queue make of a PostScript job,
// and the job attributes the scheduler keeps. Skipped, with the reason,
// when no such scheduler is there.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/ghostscript_pages.h"
#include "support/local_listener.h"
#include "support/private_scheduler.h"
#include "support/run_binary.h"

namespace {

// Two pages of a listing at 20 lines a column and two columns a page, with
// a tab, an overstrike and code page bytes, so that every kind of glyph
// byte goes through.
std::string twoPageListing(const std::string& firstLine) {
    std::string text = firstLine + "\n";
    for (int i = 2; i <= 70; ++i)
        text += "line " + std::to_string(i) + "\tof the listing \xC4\xC4 \xB0 x\b_\n";
    return text;
}

const std::vector<std::string> kLayout = {"-l20", "-s2"};

class RealSpoolerE2E : public PrivateSchedulerTest {
  protected:
    TempDir dir;

    // Runs smalltxt in dir with the scheduler's environment; -v2 so that
    // lp's request id is shown.
    RunResult print(std::vector<std::string> args) {
        std::vector<std::string> all = kLayout;
        all.push_back("-v2");
        all.insert(all.end(), args.begin(), args.end());
        return runSmalltxt({.args = all, .env = scheduler().environment(), .cwd = dir.path()});
    }

    // The job smalltxt submitted, once the scheduler is through with it.
    JobAttributes finishedJob(const RunResult& run, const std::string& queue) {
        int jobId = requestJobId(run.err);
        EXPECT_GT(jobId, 0) << "no request id in: " << run.err;
        return jobId > 0 ? waitForJob(scheduler(), queue, jobId) : JobAttributes{};
    }
};

// Without an -M word the raw queue takes PCL, as the spooler says it is raw.
TEST_F(RealSpoolerE2E, RawQueueHandsThePrinterTheBytesOfTheFileJob) {
    dir.write("listing.txt", twoPageListing("int main(void)"));
    ASSERT_EQ(print({"-Pjob.pcl", "listing.txt"}).exitCode, 0);
    std::string fileJob = readFile(dir.file("job.pcl"));

    LocalListener printer;
    RawQueueLease lease(scheduler(), printer.port());
    ASSERT_EQ(lease.setup().exitCode, 0) << lease.setup().err;
    RunResult run = print({std::string("-P@") + kRawQueue, "listing.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(std::string("print queue ") + kRawQueue +
                           " is raw (Local Raw Printer): the job is PCL, sent unchanged\n"),
              std::string::npos)
        << run.err;

    std::optional<std::string> arrived = printer.receive(std::chrono::seconds(30));
    ASSERT_TRUE(arrived.has_value()) << "nothing reached the printer's port";
    EXPECT_EQ(arrived->size(), fileJob.size());
    EXPECT_TRUE(*arrived == fileJob) << "the bytes differ from the file job";
    JobAttributes job = finishedJob(run, kRawQueue);
    EXPECT_EQ(job.state, "completed") << job.stateReasons;
    EXPECT_EQ(job.documentFormat, "application/vnd.cups-raw");
}

TEST_F(RealSpoolerE2E, PostScriptQueueTakesThePostScriptJobAndCountsItsPages) {
    dir.write("listing.txt", twoPageListing("int main(void)"));
    RunResult run = print({"-Mps", std::string("-P@") + kPsQueue, "listing.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    JobAttributes job = finishedJob(run, kPsQueue);
    EXPECT_EQ(job.state, "completed") << job.stateReasons;
    EXPECT_EQ(job.documentFormat, "application/postscript");
    // The driver's filters found the document's two pages.
    EXPECT_EQ(job.impressionsCompleted, 2);
}

TEST_F(RealSpoolerE2E, PdfQueueMakesInkedPagesThatHoldTheFirstLine) {
    if (!scheduler().hasPdfQueue()) GTEST_SKIP() << "the private scheduler has no cups-pdf queue";
    for (const char* tool : {"pdftoppm", "pdftotext"})
        if (installedTool(tool).empty())
            GTEST_SKIP() << tool << " is not installed: install the Debian package poppler-utils";
    // The document is named after its title, the file's name: one of this
    // run's own, so that no other job's document is taken for it.
    std::string title =
        "pdf-queue-" + std::to_string(getpid()) + "-" + std::to_string(time(nullptr));
    dir.write(title + ".txt", twoPageListing("static int first_line_of_the_listing;"));
    // The format the queue takes: no -M word.
    RunResult run = print({std::string("-P@") + kPdfQueue, title + ".txt"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(std::string("print queue ") + kPdfQueue + " has a driver ("),
              std::string::npos)
        << run.err;
    JobAttributes job = finishedJob(run, kPdfQueue);
    ASSERT_EQ(job.state, "completed") << job.stateReasons;

    std::string pdf;
    for (const auto& entry : std::filesystem::directory_iterator(scheduler().pdfDir()))
        if (entry.path().filename().string().starts_with(title)) pdf = entry.path().string();
    ASSERT_FALSE(pdf.empty()) << "no document of " << title << " in " << scheduler().pdfDir();
    std::string kept = dir.file("queue.pdf");
    std::filesystem::rename(pdf, kept);

    RunResult rendered =
        runTool(installedTool("pdftoppm"), {"-mono", "-r", "50", kept, dir.file("page")});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE("page " + std::to_string(n));
        GhostscriptPage page;
        ASSERT_TRUE(readPbm(readFile(dir.file("page-" + std::to_string(n) + ".pbm")), page));
        EXPECT_GT(page.inkIn(0, 0, page.width - 1, page.height - 1), 1000);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("page-3.pbm")));
    RunResult text = runTool(installedTool("pdftotext"), {kept, "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("static int first_line_of_the_listing;"), std::string::npos)
        << text.out;
}

TEST_F(RealSpoolerE2E, JobAttributesShowTheCopiesSidesAndFormatAskedOfLp) {
    dir.write("listing.txt", twoPageListing("int main(void)"));
    ASSERT_EQ(print({"-Mps", "-Pjob.ps", "listing.txt"}).exitCode, 0);
    struct Case {
        std::vector<std::string> options;
        int copies;
        const char* sides;
    } cases[] = {
        {{"-n", "2", "-o", "sides=two-sided-long-edge"}, 2, "two-sided-long-edge"},
        {{"-n", "3", "-o", "sides=two-sided-short-edge"}, 3, "two-sided-short-edge"},
        {{"-o", "sides=one-sided"}, 1, "one-sided"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sides);
        std::vector<std::string> args = {"-d", kPsQueue};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(dir.file("job.ps"));
        RunResult lp = scheduler().client("lp", args);
        ASSERT_EQ(lp.exitCode, 0) << lp.err;
        int jobId = requestJobId(lp.out);
        ASSERT_GT(jobId, 0) << lp.out;
        JobAttributes job = waitForJob(scheduler(), kPsQueue, jobId);
        EXPECT_EQ(job.state, "completed") << job.stateReasons;
        EXPECT_EQ(job.copies, c.copies);
        EXPECT_EQ(job.sides, c.sides);
        EXPECT_EQ(job.documentFormat, "application/postscript");
    }
}

// The spooler makes the copies -# asks for, and takes what -Q passes on.
TEST_F(RealSpoolerE2E, CopiesAndQueueOptionsReachTheJobsAttributes) {
    dir.write("listing.txt", twoPageListing("int main(void)"));
    RunResult run = print({"-Mps", "-#2", "-Qsides=two-sided-short-edge", "-Qjob-priority=60",
                           std::string("-P@") + kPsQueue, "listing.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    JobAttributes job = finishedJob(run, kPsQueue);
    EXPECT_EQ(job.state, "completed") << job.stateReasons;
    EXPECT_EQ(job.copies, 2);
    EXPECT_EQ(job.sides, "two-sided-short-edge");
    EXPECT_EQ(job.all["job-priority"], "60");
}

// Both sides and copies through a queue in the format it takes: the job's
// attributes show them, and -2 to a queue is -2d.
TEST_F(RealSpoolerE2E, BothSidesAndCopiesReachTheJobsAttributes) {
    dir.write("listing.txt", twoPageListing("int main(void)"));
    struct Case {
        std::vector<std::string> words;
        int copies;
        const char* sides;
    } cases[] = {
        {{"-2d", "-#2"}, 2, "two-sided-long-edge"},
        {{"-2", "-Ol"}, 1, "two-sided-short-edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sides);
        std::vector<std::string> args = c.words;
        args.insert(args.end(), {std::string("-P@") + kPsQueue, "listing.txt"});
        RunResult run = print(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        JobAttributes job = finishedJob(run, kPsQueue);
        EXPECT_EQ(job.state, "completed") << job.stateReasons;
        EXPECT_EQ(job.copies, c.copies);
        EXPECT_EQ(job.sides, c.sides);
        EXPECT_EQ(job.documentFormat, "application/postscript");
    }
}

// The inodes of the sockets that listen on a network port, from the
// kernel's tables (state 0A is LISTEN).
std::set<std::string> listeningInodes() {
    std::set<std::string> inodes;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::istringstream lines(readFile(table));
        std::string line;
        std::getline(lines, line); // the heading
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::vector<std::string> field{std::istream_iterator<std::string>(fields), {}};
            if (field.size() > 9 && field[3] == "0A") inodes.insert(field[9]);
        }
    }
    return inodes;
}

TEST_F(RealSpoolerE2E, SchedulerListensOnNoNetworkPort) {
    std::string pid = readFile(scheduler().dir + "/private_cupsd.pid");
    pid.erase(pid.find_last_not_of('\n') + 1);
    std::set<std::string> listening = listeningInodes();
    int sockets = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + pid + "/fd")) {
        std::error_code error;
        std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        if (!target.starts_with("socket:[")) continue;
        ++sockets;
        std::string inode = target.substr(8, target.size() - 9);
        EXPECT_EQ(listening.count(inode), 0u) << "socket " << inode << " listens on a network port";
    }
    // Its local socket at least.
    EXPECT_GT(sockets, 0);
}

} // namespace
