#include "platform/spooler_query.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/print_queue.h"
#include "platform/spooler_process.h"

extern char** environ;

namespace {

struct ClientAnswer {
    bool ran = false;   // the client ran and exited with 0
    std::string out;    // its standard output, whole
    std::string err;    // its error stream, whole
    std::string reason; // when it did not: why, one line
};

// This program's environment with LC_ALL=C, whose strings stay alive as
// long as the record does.
struct CLocaleEnvironment {
    std::vector<std::string> strings;
    std::vector<char*> pointers;
    CLocaleEnvironment() {
        for (char** entry = environ; *entry != nullptr; ++entry)
            if (std::strncmp(*entry, "LC_ALL=", 7) != 0) strings.emplace_back(*entry);
        strings.emplace_back("LC_ALL=C");
        for (std::string& s : strings)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
};

// The first line of a client's error text, for a reason.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Runs a spooler client to its end with no input; its output is collected.
ClientAnswer runClient(const std::vector<std::string>& arguments) {
    ClientAnswer answer;
    const std::string& program = arguments.front();
    int input = aboveStandardStreams(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    int output = makeCaptureFile();
    int error = makeCaptureFile();
    pid_t pid = -1;
    int failure = input < 0 || output < 0 || error < 0 ? EMFILE : 0;
    if (failure == 0) {
        CLocaleEnvironment environment;
        failure = spawnSpoolerClient(program.c_str(), arguments, environment.pointers.data(),
                                     input, output, error, pid);
    }
    closeIfOpen(input);
    if (failure != 0) {
        closeIfOpen(output);
        closeIfOpen(error);
        answer.reason = failure == ENOENT
                            ? program + " not found (Debian package cups-client)"
                            : "cannot start " + program + ": " + std::strerror(failure);
        return answer;
    }
    int status = 0;
    pid_t ended = awaitProcess(pid, status);
    int waitError = errno;
    answer.out = readCaptureFile(output);
    answer.err = readCaptureFile(error);
    const std::string& errorText = answer.err;
    if (ended < 0) {
        answer.reason = "lost track of " + program + ": " + std::strerror(waitError);
    } else if (WIFSIGNALED(status)) {
        answer.reason = program + " ended by signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        answer.reason = program + " exited with status " + std::to_string(WEXITSTATUS(status));
        if (!errorText.empty()) answer.reason += ": " + firstLine(errorText);
    } else {
        answer.ran = true;
    }
    return answer;
}

// One word of a listing from `at`: unquoted, quoted and escaped stretches
// joined, up to the first blank outside quotes.
std::string nextWord(std::string_view listing, std::size_t& at) {
    std::string word;
    char quote = 0;
    for (; at < listing.size(); ++at) {
        char c = listing[at];
        if (quote == 0 && (c == ' ' || c == '\t' || c == '\n')) break;
        if (c == '\\' && at + 1 < listing.size()) {
            word += listing[++at];
        } else if (quote == 0 && (c == '\'' || c == '"')) {
            quote = c;
        } else if (c == quote) {
            quote = 0;
        } else {
            word += c;
        }
    }
    return word;
}

} // namespace

bool listedOption(std::string_view listing, std::string_view name, std::string& value) {
    std::size_t at = 0;
    while (at < listing.size()) {
        if (listing[at] == ' ' || listing[at] == '\t' || listing[at] == '\n') {
            ++at;
            continue;
        }
        std::string word = nextWord(listing, at);
        std::size_t equals = word.find('=');
        std::string_view key = std::string_view(word).substr(0, equals);
        if (key != name) continue;
        value = equals == std::string::npos ? std::string() : word.substr(equals + 1);
        return true;
    }
    return false;
}

std::string listedDefaultDestination(std::string_view answer) {
    constexpr std::string_view kLead = "system default destination: ";
    std::size_t at = answer.find(kLead);
    if (at == std::string_view::npos) return {};
    std::string_view rest = answer.substr(at + kLead.size());
    return std::string(rest.substr(0, rest.find('\n')));
}

QueueKindAnswer askQueueKind(const std::string& queue) {
    QueueKindAnswer result;
    result.queue = queue;
    if (result.queue.empty()) {
        ClientAnswer lpstat = runClient({"lpstat", "-d"});
        if (!lpstat.ran) {
            result.reason = lpstat.reason;
            return result;
        }
        result.queue = listedDefaultDestination(lpstat.out);
        if (result.queue.empty()) {
            // lpstat says why on its error stream (LPDEST naming no queue).
            result.reason = lpstat.err.empty() ? "the spooler names no default destination"
                                               : firstLine(lpstat.err);
            return result;
        }
        // Handed to lpoptions as one word, never as an option of its own.
        if (!validQueueName(result.queue)) {
            result.reason = "the spooler's default destination is no queue name lp takes";
            return result;
        }
    }
    ClientAnswer lpoptions = runClient({"lpoptions", "-p", result.queue});
    if (!lpoptions.ran) {
        result.reason = lpoptions.reason;
        return result;
    }
    // Without a scheduler, or for a queue it does not have, lpoptions
    // lists nothing and still succeeds.
    if (!listedOption(lpoptions.out, "printer-make-and-model", result.model)) {
        result.reason = "the spooler tells nothing of " + result.queue +
                        " (no scheduler, or no such queue)";
        return result;
    }
    result.kind = result.model == kRawQueueModel ? QueueKind::Raw : QueueKind::NotRaw;
    return result;
}
