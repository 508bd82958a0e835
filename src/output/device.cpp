/*
 * Chooses devices by walking one ordered list: the earliest matching row wins, and the first row
 * is the fallback.
 */
#include "output/device.h"

#include "output/pcl_device.h"
#include "output/pdf_device.h"
#include "output/ps_device.h"

// The device list. A new device is one row here and its driver.
const Device* const kDevices[] = {&pclDevice, &postScriptDevice, &pdfDevice};
const int kDeviceCount = static_cast<int>(sizeof kDevices / sizeof kDevices[0]);

const Device* currentDevice = &pclDevice;

const Device& deviceForModel(const std::string& word) {
    // The null test must come first: comparing a std::string with a null pointer is undefined.
    for (const Device* candidate : kDevices)
        if (candidate->modelWord != nullptr && word == candidate->modelWord) return *candidate;
    return *kDevices[0];
}

const Device& deviceForQueue(bool rawQueue) {
    for (const Device* candidate : kDevices)
        if (rawQueue ? candidate->rawToQueue : candidate->forDriverQueues) return *candidate;
    return *kDevices[0];
}

// Keeps only the address, so chosen must outlive its use.
void useDevice(const Device& chosen) { currentDevice = &chosen; }
