// Deflate for the PDF device: zlib streams (FlateDecode) of whole buffers,
// made by libdeflate at its fastest level (bench/README.md has the
// measurements), either at once or on worker threads while the caller
// makes the next page. Results are taken back strictly in the order the
// buffers were given, and each buffer is compressed on its own with the
// same level, so the bytes never depend on the threads' timing.
//
// State: the worker threads and a ring of jobs, owned by each PageDeflater;
// the destructor stops and joins the workers. Callers: the PDF device.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// data as one zlib stream in out (resized to fit); used at once.
void deflateNow(const std::string& data, std::vector<unsigned char>& out);

class PageDeflater {
  public:
    PageDeflater();
    ~PageDeflater();
    PageDeflater(const PageDeflater&) = delete;
    PageDeflater& operator=(const PageDeflater&) = delete;

    // Takes the buffer for compression (data is left empty, with the
    // capacity of a buffer given earlier); the ring must not be full.
    void submit(std::string& data);
    // No more buffers at once: the ring is taken, or the buffers given hold
    // the budget (tall pages), so that memory stays flat.
    bool full() const { return submitted_ - taken_ == kRing || inFlight_ >= kBudget; }
    bool empty() const { return submitted_ == taken_; }
    // Whether the oldest buffer not yet taken is compressed.
    bool oldestDone();
    // The oldest buffer's stream, waiting for it; valid until pop.
    const std::vector<unsigned char>& oldest();
    void pop();
    // Frees the buffers the ring keeps for reuse; only when empty.
    void release();

  private:
    static constexpr std::size_t kRing = 32;
    // Workers are woken for this many waiting buffers at once: waking one
    // costs more than compressing a page on a busy machine.
    static constexpr std::size_t kBatch = 8;
    // Bytes of buffers given and not yet taken back; a buffer larger than
    // its share of this is freed when taken back, not kept for reuse.
    static constexpr std::size_t kBudget = std::size_t{512} << 10;
    struct Job {
        std::string data;
        std::vector<unsigned char> packed;
        bool done = false;
    };
    void work();

    std::array<Job, kRing> ring_;
    std::size_t submitted_ = 0; // jobs given, counted from the start
    std::size_t started_ = 0;   // jobs a worker has taken
    std::size_t taken_ = 0;     // jobs handed back and popped
    std::size_t inFlight_ = 0;  // bytes of the jobs given and not popped
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::vector<std::thread> workers_;
};
