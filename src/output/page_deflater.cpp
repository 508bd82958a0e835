#include "output/page_deflater.h"

#include <libdeflate.h>

#include <algorithm>

#include "platform/processors.h"
#include "platform/stop_signals.h"

namespace {

// libdeflate's fastest level: faster than zlib's fastest and smaller too.
constexpr int kLevel = 1;

// Workers beside the caller: on a single processor none (each buffer is
// compressed when it is given); the caller's own work is a third of the
// compressing, so three workers keep up with it.
unsigned workerCount() {
    const unsigned processors = usableProcessors();
    return processors <= 1 ? 0 : std::min(3u, processors - 1);
}

// A compressor per thread: libdeflate's keep state of their own.
void compressWith(libdeflate_compressor* compressor, const std::string& data,
                  std::vector<unsigned char>& out) {
    out.resize(libdeflate_zlib_compress_bound(compressor, data.size()));
    out.resize(
        libdeflate_zlib_compress(compressor, data.data(), data.size(), out.data(), out.size()));
}

struct Compressor {
    libdeflate_compressor* state = libdeflate_alloc_compressor(kLevel);
    ~Compressor() { libdeflate_free_compressor(state); }
};

// The caller's own compressor.
libdeflate_compressor* callersCompressor() {
    static Compressor compressor;
    return compressor.state;
}

} // namespace

void deflateNow(const std::string& data, std::vector<unsigned char>& out) {
    compressWith(callersCompressor(), data, out);
}

PageDeflater::PageDeflater() {
    const StopSignalsHeldFromNewThreads held;
    for (unsigned i = workerCount(); i > 0; --i)
        workers_.emplace_back([this] { work(); });
}

PageDeflater::~PageDeflater() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void PageDeflater::submit(std::string& data) {
    Job& job = ring_[submitted_ % kRing];
    inFlight_ += data.size();
    if (workers_.empty()) {
        job.data.swap(data);
        data.clear();
        deflateNow(job.data, job.packed);
        job.done = true;
        ++submitted_;
        return;
    }
    // The room for the result is taken here, where the buffers are freed:
    // memory a worker took would stay with that worker's heap.
    job.packed.reserve(libdeflate_zlib_compress_bound(callersCompressor(), data.size()));
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job.data.swap(data);
        job.done = false;
        ++submitted_;
        wake = submitted_ - started_ >= kBatch;
    }
    data.clear();
    if (wake) queued_.notify_one();
}

bool PageDeflater::oldestDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ring_[taken_ % kRing].done;
}

const std::vector<unsigned char>& PageDeflater::oldest() {
    Job& job = ring_[taken_ % kRing];
    std::unique_lock<std::mutex> lock(mutex_);
    if (!job.done) queued_.notify_all(); // the buffers of a batch not yet full too
    finished_.wait(lock, [&job] { return job.done; });
    return job.packed;
}

void PageDeflater::pop() {
    Job& job = ring_[taken_ % kRing];
    inFlight_ -= job.data.size();
    if (job.data.capacity() > kBudget / kRing) std::string().swap(job.data);
    if (job.packed.capacity() > kBudget / kRing) std::vector<unsigned char>().swap(job.packed);
    ++taken_;
}

void PageDeflater::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Job& job : ring_) {
        std::string().swap(job.data);
        std::vector<unsigned char>().swap(job.packed);
    }
}

void PageDeflater::work() {
    Compressor compressor;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || started_ < submitted_; });
        if (stopping_) return;
        Job& job = ring_[started_++ % kRing];
        lock.unlock();
        compressWith(compressor.state, job.data, job.packed);
        lock.lock();
        job.done = true;
        finished_.notify_all();
    }
}
