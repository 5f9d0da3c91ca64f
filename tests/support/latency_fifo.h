// A FIFO in the place of the kernel's CPU latency device: its reading end
// shows what a request wrote and whether the request's descriptor is still
// open (the kernel holds a request exactly that long).
#pragma once
#include <filesystem>
#include <string>

namespace kelvor::test {

class LatencyFifo {
 public:
  // Makes the FIFO at path and opens its reading end.
  explicit LatencyFifo(std::filesystem::path path);
  ~LatencyFifo();
  LatencyFifo(const LatencyFifo&) = delete;
  LatencyFifo& operator=(const LatencyFifo&) = delete;

  struct Look {
    std::string bytes;  // written since the last look
    bool held;          // a writer has the FIFO open now
  };
  Look Take();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

}  // namespace kelvor::test
