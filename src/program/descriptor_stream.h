// An output stream over a descriptor, through the platform seam: the report
// writers write to a std::ostream and never see the system. The first
// refusal is kept with its error number and everything after it is dropped
// (the stream goes bad), so that the caller can name the reason.
#pragma once

#include <ostream>
#include <streambuf>

namespace tolvane::program {

class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd);
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;
  ~DescriptorBuffer() override = default;

  // Writes out what is held; returns the first error number met, 0 if none.
  int finish();
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize count) override;
  int sync() override;

 private:
  bool drain();

  int fd_;
  int error_ = 0;
  char buffer_[1 << 14];
};

// A std::ostream that owns its DescriptorBuffer.
struct DescriptorStream {
  explicit DescriptorStream(int fd) : buffer(fd), stream(&buffer) {}
  DescriptorBuffer buffer;
  std::ostream stream;
};

}  // namespace tolvane::program
