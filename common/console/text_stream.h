// A command-line program's text in and out: the standard streams as plain
// file descriptors, or strings in tests. Written straight through, so that
// a message is out before the program goes on, and every failed write is
// seen by the caller; no C++ stream (and no locale) is set up for them.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tessel::console {

class TextOut {
 public:
  virtual ~TextOut() = default;
  // Writes all of `text`; false, with errno set, when the output refuses
  // it. After a failure the later writes are still tried.
  virtual bool Write(std::string_view text) = 0;
  TextOut& operator<<(std::string_view text) {
    Write(text);
    return *this;
  }
};

class TextIn {
 public:
  virtual ~TextIn() = default;
  // Reads up to `room` bytes into `into`: the count, 0 at the end, -1 (with
  // errno set) when the input cannot be read.
  virtual long Read(char* into, std::size_t room) = 0;
};

// A file descriptor the program does not own (standard output, error).
class FdOut final : public TextOut {
 public:
  explicit FdOut(int fd) : fd_(fd) {}
  bool Write(std::string_view text) override;

 private:
  int fd_;
};

class FdIn final : public TextIn {
 public:
  explicit FdIn(int fd) : fd_(fd) {}
  long Read(char* into, std::size_t room) override;

 private:
  int fd_;
};

// Collects the text, for tests and for callers that want it whole.
class StringOut final : public TextOut {
 public:
  bool Write(std::string_view text) override {
    text_.append(text);
    return true;
  }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

class StringIn final : public TextIn {
 public:
  explicit StringIn(std::string text = {}) : text_(std::move(text)) {}
  long Read(char* into, std::size_t room) override;

 private:
  std::string text_;
  std::size_t at_ = 0;
};

}  // namespace tessel::console
