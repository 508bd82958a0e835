/*
 * Hands the lower layers plain functions to call back, so the prompts here run only once
 * installLayerHooks has installed them.
 */
#include "run/layer_hooks.h"

#include <string>

#include "base/console_helpers.h"
#include "base/program_exit.h"
#include "base/prompt.h"
#include "base/settings.h"
#include "output/output_channel.h"

namespace {

void askAboutThePrinter(const char* reason) {
    // Quiet, a printer problem ends the run without asking.
    if (settings.verbosity == 0) {
        clearLine();
        endProgram(0);
    }
    constexpr std::size_t kReasonLimit = 20; // characters of the reason shown
    // A shorter reason stays whole; one of 25 characters loses its last 5.
    std::string prompt =
        "*** printer " + std::string(reason).substr(0, kReasonLimit) + ", try again ? [y] ";
    // The answer is dropped here: the caller learns only that the call returned.
    askKey(prompt, 'n');
}

void pauseToTurnOver() { pauseForKey("hit any key to print even sides ... "); }

} // namespace

void installLayerHooks() {
    installOutputEnd({.abandon = abandonJob, .close = closeChannel});
    installPrinterPrompts({.retry = askAboutThePrinter, .turnOver = pauseToTurnOver});
}
