/*
 * Locates the print scheduler that CUPS_SERVER names, drives it through the command-line spooler
 * clients and turns their printed output into values a test can compare. PrivateScheduler::client
 * is the path by which the lookup, the job polling and the queue lease reach the scheduler; it
 * hands the work to runSmalltxt with CUPS_SERVER added to the environment. The lookup runs once
 * per process and its outcome, found or not, is kept for later fixtures. A test on the raw queue
 * takes a RawQueueLease first, submits its job, reads the number with requestJobId and then polls
 * with waitForJob.
 */
#include "support/private_scheduler.h"

#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <sstream>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// The request of the job's attributes, for ipptool; $uri and $job_id come
// from its command line.
constexpr const char* kGetJobAttributes = R"({
  OPERATION Get-Job-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR integer job-id $job_id
  ATTR name requesting-user-name $user
  STATUS successful-ok
}
)";

// The full path matters because the program is started with execve, which does not search PATH. A
// name found in neither directory is returned bare, and the run then normally ends with exit code
// 127.
std::string clientPath(const std::string& program) {
    for (const char* directory : {"/usr/bin/", "/usr/sbin/"})
        if (std::filesystem::exists(directory + program)) return directory + program;
    return program;
}

// A domain socket as the host of an ipp: URI, its slashes escaped.
std::string socketUri(const std::string& socket, const std::string& queue) {
    // The path /tmp/a/cups.sock becomes %2Ftmp%2Fa%2Fcups.sock: a slash is byte 0x2F, whose high
    // half 2 and low half 15 pick the digits 2 and F. An unescaped slash would end the host part
    // of the URI.
    std::string host;
    for (char c : socket) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_') {
            host += c;
        } else {
            // The casts to unsigned char keep a byte above 127 from becoming a negative index.
            static const char digits[] = "0123456789ABCDEF";
            host += '%';
            host += digits[static_cast<unsigned char>(c) >> 4];
            host += digits[static_cast<unsigned char>(c) & 15];
        }
    }
    return "ipp://" + host + "/printers/" + queue;
}

// The response's attributes in ipptool's verbose report, where each line
// after "RECEIVED:" reads "    name (type) = value".
std::map<std::string, std::string> responseAttributes(const std::string& report) {
    std::map<std::string, std::string> attributes;
    // Text before the marker cannot enter the map, and a report without the marker, such as that
    // of a failed connection, gives an empty map.
    std::size_t received = report.find("RECEIVED:");
    if (received == std::string::npos) return attributes;
    std::istringstream lines(report.substr(received));
    // For "    job-state (enum) = completed" the groups are job-state and completed. Lines of
    // another shape are passed over, and a name seen twice keeps its last value.
    static const std::regex attribute(R"(^\s+([a-z0-9-]+) \([^)]*\) = (.*)$)");
    std::string line;
    std::smatch match;
    while (std::getline(lines, line))
        if (std::regex_match(line, match, attribute)) attributes[match[1]] = match[2];
    return attributes;
}

// The fallback covers only an absent attribute; one whose text does not start with a number gives
// 0 through atoi.
int number(const std::map<std::string, std::string>& attributes, const std::string& name,
           int missing) {
    auto found = attributes.find(name);
    return found == attributes.end() ? missing : std::atoi(found->second.c_str());
}

std::string text(const std::map<std::string, std::string>& attributes, const std::string& name) {
    auto found = attributes.find(name);
    return found == attributes.end() ? "" : found->second;
}

// The checks go from cheap to costly: the variable, the files beside the socket, then a client
// run. whyNot is written only when the result is empty.
std::optional<PrivateScheduler> lookForPrivateScheduler(std::string& whyNot) {
    const char* server = std::getenv("CUPS_SERVER");
    if (server == nullptr || *server == '\0') {
        whyNot = "CUPS_SERVER is unset: no private print scheduler (make check starts one, "
                 "or tests/cups/private_cupsd.sh start DIR)";
        return std::nullopt;
    }
    // For /tmp/d/cups.sock the folder is /tmp/d. A plain host name such as localhost has the wrong
    // file name and is turned away before any client contacts it.
    std::filesystem::path socket(server);
    PrivateScheduler scheduler{server, socket.parent_path().string()};
    if (socket.filename() != "cups.sock" ||
        !std::filesystem::exists(scheduler.dir + "/private_cupsd.pid")) {
        whyNot = "CUPS_SERVER=" + scheduler.server +
                 " names no private print scheduler of tests/cups/private_cupsd.sh";
        return std::nullopt;
    }
    // The comparison is with the exact English sentence, which holds because runSmalltxt sets
    // LC_ALL=C for the clients too.
    RunResult status = scheduler.client("lpstat", {"-r"});
    if (status.out != "scheduler is running\n") {
        whyNot = "the private print scheduler at " + scheduler.server +
                 " does not answer: " + status.out + status.err;
        return std::nullopt;
    }
    return scheduler;
}

} // namespace

// Looks only for a file in the scheduler's folder; the scheduler itself is not asked.
bool PrivateScheduler::hasPdfQueue() const {
    return std::filesystem::exists(dir + "/pdf-name");
}

RunResult PrivateScheduler::client(const std::string& program,
                                   std::vector<std::string> args) const {
    return runSmalltxt(
        {.args = std::move(args), .env = environment(), .program = clientPath(program)});
}

std::vector<std::pair<std::string, std::string>> PrivateScheduler::environment() const {
    return {{"CUPS_SERVER", server}};
}

std::optional<PrivateScheduler> findPrivateScheduler(std::string& whyNot) {
    // Asked once for the whole test binary.
    static std::string reason;
    // reason has to be declared before found, since the lookup writes into it while found is being
    // initialised. Later calls skip the lookup and copy both.
    static const std::optional<PrivateScheduler> found = lookForPrivateScheduler(reason);
    whyNot = reason;
    return found;
}

int requestJobId(const std::string& lpOutput) {
    // The greedy \S+ runs to the last hyphen before the number, so hyphens in the queue name do no
    // harm: "request id is smalltxt-raw-12 (1 file(s))" gives 12.
    static const std::regex request(R"(request id is \S+-([0-9]+) \()");
    std::smatch match;
    return std::regex_search(lpOutput, match, request) ? std::atoi(match[1].str().c_str()) : 0;
}

JobAttributes waitForJob(const PrivateScheduler& scheduler, const std::string& queue, int jobId,
                         std::chrono::seconds limit) {
    // Has to outlive the loop, because ipptool reads the request file again on each poll.
    TempDir dir;
    std::string request = dir.write("get-job-attributes.test", kGetJobAttributes);
    auto deadline = std::chrono::steady_clock::now() + limit;
    JobAttributes job;
    for (;;) {
        RunResult report =
            scheduler.client("ipptool", {"-tv", "-d", "job_id=" + std::to_string(jobId),
                                         socketUri(scheduler.server, queue), request});
        // Each poll replaces the whole map, so the fields filled in after the loop all come from
        // the last response. The deadline is tested after the request, so even a limit of zero
        // asks once.
        job.all = responseAttributes(report.out);
        job.state = text(job.all, "job-state");
        if (job.state == "completed" || job.state == "canceled" || job.state == "aborted" ||
            std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    job.copies = number(job.all, "copies", 0);
    job.sides = text(job.all, "sides");
    job.documentFormat = text(job.all, "document-format");
    // The fallback -1 tells a job that reports no count from one that reports 0 impressions.
    job.impressionsCompleted = number(job.all, "job-impressions-completed", -1);
    job.stateReasons = text(job.all, "job-state-reasons");
    return job;
}

// Keeps a reference to the scheduler, which must therefore outlive the lease.
RawQueueLease::RawQueueLease(const PrivateScheduler& scheduler, int port) : scheduler_(scheduler) {
    // The lock comes before lpadmin, so that the queue is not pointed elsewhere while another
    // process still uses it; flock waits until that holder closes its descriptor. O_CLOEXEC keeps
    // started programs from inheriting the descriptor and holding the lock longer than the lease.
    lockFd_ = open((scheduler.dir + "/raw-queue.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ >= 0) flock(lockFd_, LOCK_EX);
    setup_ = scheduler.client(
        "lpadmin", {"-p", kRawQueue, "-v", "socket://127.0.0.1:" + std::to_string(port)});
}

RawQueueLease::~RawQueueLease() {
    // A job the listener never took would keep the queue retrying.
    scheduler_.client("cancel", {"-a", kRawQueue});
    // Closing releases the lock, so it follows the cancel: the other way round, the cancel could
    // remove jobs of the next holder.
    if (lockFd_ >= 0) close(lockFd_);
}

void PrivateSchedulerTest::SetUp() {
    std::string whyNot;
    scheduler_ = findPrivateScheduler(whyNot);
    // A skip in SetUp keeps the test body from running, so scheduler() is not called there on an
    // empty optional.
    if (!scheduler_) GTEST_SKIP() << whyNot;
}
