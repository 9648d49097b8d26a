/*
 * Spreads numbered pieces of work over a fixed set of threads. Run publishes a shared Job under a
 * new generation number, wakes the workers and joins in; each thread claims the next piece from an
 * atomic counter until none is left. The caller returns once the done count reaches the total.
 */
#include "mill/PassWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ballpass {
namespace {

// One call's pieces. A worker that wakes late finds its job's pieces all
// taken and never touches a later job through it.
struct Job {
  // Points at the caller's function, which is valid only until Run returns. A late worker finds no
  // piece left and so does not call it.
  const std::function<void(int)>* body = nullptr;
  int pieces = 0;
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::mutex mutex;
  std::condition_variable finished;

  void Work() {
    for (int piece = next.fetch_add(1); piece < pieces; piece = next.fetch_add(1)) {
      (*body)(piece);
      if (done.fetch_add(1) + 1 == pieces) {
        // Taking the mutex keeps the notification from falling between the waiter's check and its
        // sleep.
        std::lock_guard<std::mutex> lock(mutex);
        finished.notify_all();
      }
    }
  }
};

class Workers {
 public:
  Workers() {
    // Leaves one core to the caller: 8 cores give 7 threads, 64 give 15. An unknown count of 0
    // gives none, and the caller does everything.
    const unsigned count = std::min(15u, std::max(1u, std::thread::hardware_concurrency()) - 1);
    for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { Serve(); });
  }
  ~Workers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  void Run(int pieces, const std::function<void(int)>& body) {
    std::unique_lock<std::mutex> caller(callerMutex_, std::try_to_lock);
    if (!caller.owns_lock()) {
      for (int piece = 0; piece < pieces; ++piece) body(piece);
      return;
    }
    auto job = std::make_shared<Job>();
    job->body = &body;
    job->pieces = pieces;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      current_ = job;
      ++generation_;
    }
    wake_.notify_all();
    job->Work();
    std::unique_lock<std::mutex> lock(job->mutex);
    job->finished.wait(lock, [&] { return job->done.load() == pieces; });
  }

 private:
  void Serve() {
    unsigned long long seen = 0;
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // Comparing generations lets a worker that was busy during the notification still notice
        // the newer job.
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_) return;
        seen = generation_;
        job = current_;
      }
      if (job) job->Work();
    }
  }

  std::mutex callerMutex_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::thread> threads_;
  std::shared_ptr<Job> current_;
  unsigned long long generation_ = 0;
  bool stopping_ = false;
};

}  // namespace

void ParallelFor(int pieces, const std::function<void(int)>& body) {
  if (pieces <= 0) return;
  static Workers workers;
  workers.Run(pieces, body);
}

}  // namespace ballpass
