// The format of the job: the device an -M word names, else for a print
// queue the one the queue takes (PCL sent unchanged to a raw queue, the
// device made for driver queues to any other), else the default device.
//
// State: none. Callers: settling in the program run, once, before the job.
#pragma once

struct Device;

// The device of the job; at -v2 says which for a print queue and why, and
// says whenever a raw job goes to a queue that has a driver.
const Device& chooseJobDevice();
