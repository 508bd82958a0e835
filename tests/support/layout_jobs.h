// Runs the built binary to make whole PostScript and PCL jobs for the
// end-to-end layout tests, and reads them back as pages.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "output/paper_sizes.h"
#include "support/pcl_decoder.h"
#include "support/ps_document.h"
#include "support/run_binary.h"
#include "support/text_samples.h"

struct PsJob {
    RunResult run;
    std::string bytes; // the document, CR bytes removed
    pstest::Document document;
};

struct PclJobRun {
    RunResult run;
    std::string bytes;
    pcltest::PclJob job;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// The environment of a reproducible job: a fixed date and time zone.
Environment reproducibleEnvironment();

// smalltxt -Mps -P<dir>/job.ps args..., standard input as given, the
// variables of env added to the reproducible environment.
PsJob printPostScript(const TempDir& dir, std::vector<std::string> args,
                      const std::string& input = "", const Environment& env = {});
// smalltxt -P<dir>/job.pcl args..., standard input and env as above.
PclJobRun printPcl(const TempDir& dir, std::vector<std::string> args, const std::string& input = "",
                   const Environment& env = {});

// printPcl, expecting exit code 0 and a job the test decoder reads without
// a problem.
PclJobRun printSoundPcl(const TempDir& dir, std::vector<std::string> args,
                        const std::string& input = "", const Environment& env = {});

// Expects every dot of a decoded PCL page on the paper's sheet inside its
// printable area (the logical page stands pclLeftPortrait or
// pclLeftLandscape dots in from the sheet's left edge and its y 0 150 dots
// below its top), and none off the decoder's canvas.
void expectPclInkInsidePrintableArea(const pcltest::Page& page, const Paper& paper);

// The rules of a page as "h x y length" and "v x y length", in drawing order.
std::vector<std::string> ruleList(const pstest::Page& page);
