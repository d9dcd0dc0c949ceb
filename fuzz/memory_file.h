#pragma once
// The input as a regular file that lives in memory only, for the readers that take a path.
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "fuzz_input.h"

namespace vor::fuzz {

class MemoryFile {
 public:
  MemoryFile() : fd_(::memfd_create("command_list", 0)) {
    if (fd_ < 0) Fail("memfd_create");
  }
  std::string Hold(std::string_view bytes) {
    if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, bytes.data(), bytes.size(), 0) !=
                                        static_cast<ssize_t>(bytes.size())) {
      Fail("writing the memory file");
    }
    return "/proc/self/fd/" + std::to_string(fd_);
  }

 private:
  int fd_;
};

}  // namespace vor::fuzz
