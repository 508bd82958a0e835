// The processors this process may run on, for sizing worker threads.
//
// State: none. Callers: the PDF device's page compression.
#pragma once

// At least 1. A process limited to some processors (taskset, a container's
// cpuset) counts only those: threads beyond them would only take turns.
unsigned usableProcessors();
