// The private print scheduler that tests/cups/private_cupsd.sh starts, for
// tests of real print queues: found through CUPS_SERVER, its queues, its
// clients run against it, and the attributes of the jobs it ran.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/run_binary.h"

// The queues the script adds.
inline constexpr const char* kRawQueue = "smalltxt-raw"; // raw, to a socket listener
inline constexpr const char* kPsQueue = "smalltxt-ps";   // a PostScript driver
inline constexpr const char* kPdfQueue = "smalltxt-pdf"; // cups-pdf

struct PrivateScheduler {
    std::string server; // its socket, the value of CUPS_SERVER
    std::string dir;    // the folder it was started in
    // Where the cups-pdf queue puts its documents.
    std::string pdfDir() const { return dir + "/pdf"; }
    bool hasPdfQueue() const;
    // Runs a spooler client (lp, lpadmin, ipptool...) of /usr/bin or
    // /usr/sbin against this scheduler, in a clean environment.
    RunResult client(const std::string& program, std::vector<std::string> args) const;
    // The environment a run of smalltxt needs to reach this scheduler.
    std::vector<std::pair<std::string, std::string>> environment() const;
};

// The private scheduler CUPS_SERVER names, when it answers; else nothing,
// and why not in whyNot. Never a scheduler the script did not start, so
// that no test sends a job to a real printer.
std::optional<PrivateScheduler> findPrivateScheduler(std::string& whyNot);

// The job number in lp's "request id is QUEUE-N (1 file(s))", or 0.
int requestJobId(const std::string& lpOutput);

struct JobAttributes {
    std::string state; // job-state: pending ... completed, canceled, aborted
    int copies = 0;    // 0 when the job has none
    std::string sides;
    std::string documentFormat;
    int impressionsCompleted = -1;
    std::string stateReasons;
    std::map<std::string, std::string> all; // every attribute received, as ipptool shows it
};

// Reads a job's attributes from the scheduler (ipptool Get-Job-Attributes),
// waiting up to the time given for the job to end (completed, canceled or
// aborted). A job that is still pending or processing then keeps that state.
JobAttributes waitForJob(const PrivateScheduler& scheduler, const std::string& queue, int jobId,
                         std::chrono::seconds limit = std::chrono::seconds(30));

// Points the raw queue at a listener on 127.0.0.1:port for as long as it
// lives, and keeps other test processes off the queue meanwhile; at its end
// any job still on the queue is cancelled.
class RawQueueLease {
  public:
    RawQueueLease(const PrivateScheduler& scheduler, int port);
    ~RawQueueLease();
    RawQueueLease(const RawQueueLease&) = delete;
    RawQueueLease& operator=(const RawQueueLease&) = delete;
    // lpadmin's result; the lease holds only when it succeeded.
    const RunResult& setup() const { return setup_; }

  private:
    const PrivateScheduler& scheduler_;
    int lockFd_ = -1;
    RunResult setup_;
};

// A fixture whose tests are skipped, with the reason, when no private
// scheduler is there; scheduler() is the one found.
class PrivateSchedulerTest : public ::testing::Test {
  protected:
    void SetUp() override;
    const PrivateScheduler& scheduler() const { return *scheduler_; }

  private:
    std::optional<PrivateScheduler> scheduler_;
};
