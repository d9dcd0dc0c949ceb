#pragma once
// What the report needs of the system: a log read up to its size at the start, outputs that
// appear whole or not at all, UTF-8 arguments and the header's narrow text.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "byte_source.h"

namespace vor::report {

class InputFile : public ByteSource {
 public:
  // A regular file, opened for reading; null with the reason otherwise.
  static std::unique_ptr<InputFile> Open(const std::string& path_utf8, std::string& reason);
  ~InputFile() override;
  std::uint64_t SizeAtStart() const { return size_; }
  std::size_t Read(char* out, std::size_t n) override;
  // Whether the file has grown since it was opened, or a process holds it open for writing.
  bool StillWritten() const;
  // Why the file's bytes cannot be trusted to be what was read: it shrank, or its name now
  // names another file. None when it holds at least what was read.
  std::optional<std::string> ChangedWhileRead() const;
  // Whether both name the same file.
  bool SameFileAs(const InputFile& other) const;

 private:
  struct Handle;
  explicit InputFile(std::unique_ptr<Handle> handle, std::uint64_t size);
  std::unique_ptr<Handle> handle_;
  std::uint64_t size_;
  std::uint64_t read_ = 0;
};

bool IsRegularFile(const std::string& path_utf8);

constexpr const char* kShrankText = "読んでいる間にファイルが短くなりました";
constexpr const char* kReplacedText = "読んでいる間にファイルが置き換えられました";

// Written to a temporary name beside the path and renamed over it by Commit.
class OutputFile {
 public:
  bool Open(const std::string& path_utf8, std::string& reason);
  std::FILE* Stream() const { return stream_; }
  bool Commit(std::string& reason);
  ~OutputFile();

 private:
  std::string path_;
  std::string temporary_;
  std::FILE* stream_ = nullptr;
};

// A file for the report's own scratch bytes, in the user's temporary folder, deleted when it is
// closed (or the process ends); null when none can be made.
std::FILE* OpenTemporaryFile();

// Standard output takes bytes as they are (Windows would make each LF a CR LF).
void MakeStandardOutputBinary();
// The program's arguments in UTF-8.
std::vector<std::string> Arguments(int argc, char** argv);
// The header line for showing: UTF-8 as it is, otherwise read as code page 932 (the ANSI code
// page of the operators' Windows), otherwise each byte beyond ASCII as '?'.
std::string HeaderText(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

}  // namespace vor::report
