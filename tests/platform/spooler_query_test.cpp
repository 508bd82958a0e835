// Whether a print queue is raw: lpoptions' and lpstat's answers read, the
// clients faked first on PATH for every way they fail, and the private
// scheduler's queues asked for real.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/spooler_query.h"
#include "support/fake_lp.h"
#include "support/private_scheduler.h"
#include "support/scoped_env.h"

namespace {

// Two shapes of option matter here: printer-location stands bare with no value, and the model's
// value holds blanks inside single quotes. The closing newline is relied on where the listing is
// pasted into a here-document, since the end mark must start its own line.
const std::string kRawListing =
    "copies=1 device-uri=socket://127.0.0.1:9 job-sheets=none,none printer-location "
    "printer-make-and-model='Local Raw Printer' printer-state=3\n";

TEST(ListedOption, ReadsTheValueOfTheNamedAttributeWhateverItsQuoting) {
    struct Case {
        const char* listing;
        bool found;
        const char* value;
    } cases[] = {
        {"a=1 printer-make-and-model='Local Raw Printer' b=2", true, "Local Raw Printer"},
        {"printer-make-and-model=\"HP LaserJet 4\"", true, "HP LaserJet 4"},
        {"printer-make-and-model=Local\\ Raw\\ Printer x=1", true, "Local Raw Printer"},
        {"printer-make-and-model='it\\'s' x=1", true, "it's"},
        {"printer-location printer-info=x", true, ""},
        // Only a whole name counts, and a name inside another value is none.
        {"printer-make-and-model-x=1 printer-info='printer-make-and-model=Local Raw Printer'",
         false, ""},
        {"printer-info='printer-make-and-model=A' printer-make-and-model=B", true, "B"},
        {"", false, ""},
        {"\n", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        // A start value that no listing contains tells a miss from a hit with an empty value: a
        // miss must leave the string as it was, while a bare attribute must overwrite it with "".
        std::string value = "unchanged";
        // Just the row that begins with printer-location asks for that bare attribute. The rest
        // ask for the model, including the row where the model's name occurs only inside another
        // attribute's quoted value.
        std::string_view name =
            std::string_view(c.listing).starts_with("printer-location") ? "printer-location"
                                                                        : "printer-make-and-model";
        EXPECT_EQ(listedOption(c.listing, name, value), c.found);
        EXPECT_EQ(value, c.found ? c.value : "unchanged");
    }
}

// The name comes back without its newline but with any "/instance" part, so "office/duplex" stays
// whole. An empty result stands both for the spooler's statement that there is no default and for
// no output at all.
TEST(ListedDefaultDestination, IsTheNameAfterTheLeadOrNone) {
    EXPECT_EQ(listedDefaultDestination("system default destination: office\n"), "office");
    EXPECT_EQ(listedDefaultDestination("system default destination: office/duplex\n"),
              "office/duplex");
    EXPECT_EQ(listedDefaultDestination("no system default destination\n"), "");
    EXPECT_EQ(listedDefaultDestination(""), "");
}

// Fake clients alone on PATH, so that no real one is asked.
class SpoolerQuery : public ::testing::Test {
protected:
    // PATH becomes the clients' directory alone. emplace destroys an earlier override before it
    // builds the new one, so a loop may call this once for each case without stacking overrides.
    void use(const FakeLp& clients) { path.emplace("PATH", clients.directory().c_str()); }
    std::optional<ScopedEnvironment> path;
};

// With a queue named, one lpoptions call is enough: the model in its listing decides the kind. The
// whole model must match, so "Local Raw Printer (copy)" is not raw although it begins with the raw
// model's name.
TEST_F(SpoolerQuery, ModelOfTheQueueTellsRawFromNotRaw) {
    struct Case {
        std::string listing;
        QueueKind kind;
        const char* model;
    } cases[] = {
        {kRawListing, QueueKind::Raw, "Local Raw Printer"},
        {"printer-make-and-model='Generic PostScript Printer'\n", QueueKind::NotRaw,
         "Generic PostScript Printer"},
        {"printer-make-and-model='Local Raw Printer (copy)'\n", QueueKind::NotRaw,
         "Local Raw Printer (copy)"},
        // Read whole: the model may stand far beyond a few kilobytes.
        {std::string(100000, 'x') + " " + kRawListing, QueueKind::Raw, "Local Raw Printer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        TempDir data;
        // The listing reaches the fake client through a file that it prints with cat. Its single
        // quotes therefore need no escaping in the shell script, and the row of over 100000 bytes
        // does not swell the script.
        std::string listing = data.write("listing", c.listing);
        FakeLp clients("printf '%s' \"$LC_ALL\" > \"$d/locale\"\ncat '" + listing + "'\n",
                       "lpoptions");
        use(clients);
        QueueKindAnswer answer = askQueueKind("office");
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.queue, "office");
        EXPECT_EQ(answer.model, c.model);
        EXPECT_EQ(answer.reason, "");
        // The recording has one argument to a line, so this also proves that the queue name was
        // passed as an argument of its own, with nothing after it.
        EXPECT_EQ(clients.recorded("argv"), "-p\noffice\n");
        // Its words are read in the C locale.
        EXPECT_EQ(clients.recorded("locale"), "C");
    }
}

// An empty queue name takes two steps: lpstat -d supplies "front", and that name then goes to
// lpoptions -p. The answer carries the resolved name, not the empty one asked for.
TEST_F(SpoolerQuery, DefaultDestinationIsNamedByLpstatFirst) {
    // The quoted 'EOF' keeps the shell from expanding anything in the listing, so the client
    // prints it byte for byte.
    FakeLp clients("cat <<'EOF'\n" + kRawListing + "EOF\n", "lpoptions");
    clients.add("lpstat", "echo 'system default destination: front'\n");
    use(clients);
    QueueKindAnswer answer = askQueueKind("");
    EXPECT_EQ(answer.kind, QueueKind::Raw);
    EXPECT_EQ(answer.queue, "front");
    // A client added later records under its own name as a prefix, while the one given to the
    // constructor records under plain "argv".
    EXPECT_EQ(clients.recorded("lpstat.argv"), "-d\n");
    EXPECT_EQ(clients.recorded("argv"), "-p\nfront\n");
}

// Failures of either client end in Unknown with a reason and no model. The rows cover a client
// that is absent, one that fails or is killed, and one that runs but gives no usable answer.
TEST_F(SpoolerQuery, WhenTheSpoolerCannotBeAskedTheAnswerSaysWhy) {
    struct Case {
        const char* lpoptions; // nullptr: none on PATH
        const char* lpstat;    // nullptr: none on PATH
        // An empty name asks for the default destination, which brings lpstat in first. With
        // "office" given, lpstat is not needed, so those rows can leave it out.
        const char* queue;
        // Of several lines on standard error only the first is quoted: the row that also prints
        // "second" expects no trace of it. Error text counts even with exit status 0, as the
        // LPDEST row shows, and a silent failure gives the bare status.
        const char* reason;
    } cases[] = {
        {nullptr, nullptr, "office", "lpoptions not found (Debian package cups-client)"},
        {nullptr, nullptr, "", "lpstat not found (Debian package cups-client)"},
        // lpoptions without a scheduler, or asked of a queue it lacks.
        {"echo\n", nullptr, "office",
         "the spooler tells nothing of office (no scheduler, or no such queue)"},
        {"echo 'lpoptions: Unable to connect to server.' >&2\necho second >&2\nexit 1\n", nullptr,
         "office", "lpoptions exited with status 1: lpoptions: Unable to connect to server."},
        {"kill -TERM $$\n", nullptr, "office", "lpoptions ended by signal 15"},
        {"echo never asked\n", "echo 'no system default destination'\n", "",
         "the spooler names no default destination"},
        {"echo never asked\n",
         "echo 'lpstat: error - LPDEST environment variable names non-existent destination "
         "\"x\".' >&2\n",
         "", "lpstat: error - LPDEST environment variable names non-existent destination \"x\"."},
        {"echo never asked\n", "echo 'system default destination: -E'\n", "",
         "the spooler's default destination is no queue name lp takes"},
        {"echo never asked\n", "exit 2\n", "", "lpstat exited with status 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        FakeLp clients(c.lpoptions != nullptr ? c.lpoptions : "", "lpoptions");
        // The fake is built with an empty script and then deleted, because an empty script would
        // still be found and run. Only a directory without the file produces "not found".
        if (c.lpoptions == nullptr) std::filesystem::remove(clients.directory() + "/lpoptions");
        if (c.lpstat != nullptr) clients.add("lpstat", c.lpstat);
        use(clients);
        QueueKindAnswer answer = askQueueKind(c.queue);
        EXPECT_EQ(answer.kind, QueueKind::Unknown);
        EXPECT_EQ(answer.reason, c.reason);
        EXPECT_EQ(answer.model, "");
        // Rows with an lpstat script ask for the default and fail at that step. A recorded "argv"
        // would mean that lpoptions was run without a usable queue name.
        if (c.lpstat != nullptr) {
            EXPECT_FALSE(clients.has("argv")) << "lpoptions was asked";
        }
    }
}

// The file is there but has no execute bit for anyone, so starting it fails even for root. The
// reason must be the system's own, distinct from that of a client not on PATH.
TEST_F(SpoolerQuery, ClientThatCannotBeExecutedIsNoAnswer) {
    FakeLp clients("echo\n", "lpoptions");
    std::filesystem::permissions(clients.directory() + "/lpoptions",
                                 std::filesystem::perms::owner_read);
    use(clients);
    QueueKindAnswer answer = askQueueKind("office");
    EXPECT_EQ(answer.kind, QueueKind::Unknown);
    EXPECT_EQ(answer.reason, "cannot start lpoptions: Permission denied");
}

// The private scheduler's own queues: one raw, two with a driver.
class SpoolerQueryOnTheScheduler : public PrivateSchedulerTest {
protected:
    void SetUp() override {
        PrivateSchedulerTest::SetUp();
        // A skip raised in the base SetUp returns from that function only. Without this check the
        // code would go on to use a scheduler that may not be running.
        if (IsSkipped()) return;
        server.emplace("CUPS_SERVER", scheduler().server.c_str());
    }
    // Points the real CUPS clients at the private scheduler for as long as the fixture lives, so
    // the machine's own queues do not affect the result.
    std::optional<ScopedEnvironment> server;
};

TEST_F(SpoolerQueryOnTheScheduler, RawQueueIsRawAndTheOthersAreNot) {
    struct Case {
        const char* queue;
        QueueKind kind;
    } cases[] = {
        {kRawQueue, QueueKind::Raw},
        {kPsQueue, QueueKind::NotRaw},
        {kPdfQueue, QueueKind::NotRaw},
        {"smalltxt-no-such-queue", QueueKind::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        // The std::string makes this a comparison of characters; two const char pointers would
        // compare addresses. The PDF queue is passed over where the scheduler was set up without
        // it.
        if (c.queue == std::string(kPdfQueue) && !scheduler().hasPdfQueue()) continue;
        QueueKindAnswer answer = askQueueKind(c.queue);
        EXPECT_EQ(answer.kind, c.kind) << answer.reason;
        // The name is returned for every row, also for the nonexistent queue whose kind is
        // Unknown.
        EXPECT_EQ(answer.queue, c.queue);
    }
}

// LPDEST names the default destination for the CUPS clients. Two different values are tried, so an
// answer that ignored the variable could not satisfy both halves.
TEST_F(SpoolerQueryOnTheScheduler, DefaultDestinationIsTheOneLpWouldTake) {
    {
        // The inner block ends this override before the next one begins, so the two settings of
        // LPDEST never overlap.
        ScopedEnvironment lpdest("LPDEST", kRawQueue);
        QueueKindAnswer answer = askQueueKind("");
        EXPECT_EQ(answer.kind, QueueKind::Raw) << answer.reason;
        EXPECT_EQ(answer.queue, kRawQueue);
    }
    ScopedEnvironment lpdest("LPDEST", kPsQueue);
    QueueKindAnswer answer = askQueueKind("");
    EXPECT_EQ(answer.kind, QueueKind::NotRaw) << answer.reason;
    EXPECT_EQ(answer.queue, kPsQueue);
}

} // namespace
