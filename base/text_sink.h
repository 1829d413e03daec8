// Where console text goes: the messages and progress dots of a line loop,
// or a drawing. The console of the process is one sink, a string another,
// so that the line loops and the views run the same with or without a
// terminal.
#pragma once

#include <string>
#include <string_view>

class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(std::string_view text) = 0;
  void WriteLine(std::string_view text = {}) {
    Write(text);
    Write("\n");
  }
  // One progress dot.
  virtual void Dot() { Write("."); }
};

// Appends to a string; with none, the text is dropped.
class StringSink : public TextSink {
 public:
  explicit StringSink(std::string* out) : out_(out) {}
  void Write(std::string_view text) override {
    if (out_) out_->append(text);
  }

 private:
  std::string* out_;
};
