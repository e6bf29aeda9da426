#pragma once
// Where the script runner reads a script: a regular file, or standard input ("-"), whatever that
// is (a pipe, a terminal, a file). Anything else given by name (a folder, a FIFO, a device such
// as /dev/zero) is refused before a line is read, and a line longer than kMaxLineBytes ends the
// script: a script is a few hundred short lines, and neither an endless device nor a file
// without line ends is read into memory without bound.
//
// A read can wait on a second descriptor (StopSignals::fd()): when that becomes readable the
// script stops where it is, even while standard input has nothing to give.
#include <cstddef>
#include <string>

namespace zestrel::app {

class ScriptSource {
 public:
  static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

  ScriptSource() = default;
  ~ScriptSource();
  ScriptSource(const ScriptSource&) = delete;
  ScriptSource& operator=(const ScriptSource&) = delete;

  /// Opens the script; false with the reason in error() when it is not one to read.
  bool open(const std::string& path);
  /// A descriptor that stops the reading when it becomes readable; -1 for none.
  void stopOn(int fd) { stopFd_ = fd; }

  enum class Next {
    line,     ///< the next line, without its end
    end,      ///< the script is over
    stopped,  ///< the stop descriptor became readable
    failed,   ///< the line is too long, or reading failed: error() says which
  };
  Next next(std::string& line);
  /// Lines read so far (the number of the last one).
  int lineNumber() const { return lineNo_; }
  const std::string& error() const { return error_; }

 private:
  bool fill();

  std::string path_;
  int fd_ = -1;
  bool own_ = false;
  int stopFd_ = -1;
  bool eof_ = false;
  bool stopped_ = false;
  int lineNo_ = 0;
  std::string buf_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace zestrel::app
