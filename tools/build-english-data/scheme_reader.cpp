/*
 * Turns Lisp-style text into a tree of SchemeValue by recursive descent, in one forward pass over
 * a shared position. ReadScheme asks SkipSpace whether anything is left before it calls Read, so
 * trailing blanks and comments end the loop quietly. Inside a list the same answer means a missing
 * ')' and raises an error.
 */
#include "scheme_reader.h"

#include <stdexcept>

namespace plloquen2::english_data {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool SkipSpace() {
    while (position_ < text_.size()) {
      const char c = text_[position_];
      if (c == ';') {
        while (position_ < text_.size() && text_[position_] != '\n') ++position_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++position_;
      } else {
        return true;
      }
    }
    return false;
  }

  SchemeValue Read() {
    if (!SkipSpace()) throw std::runtime_error("scheme text ends inside a list");
    const char c = text_[position_];
    if (c == '(') {
      ++position_;
      SchemeValue list;
      list.kind = SchemeValue::LIST;
      for (;;) {
        if (!SkipSpace()) throw std::runtime_error("scheme text ends inside a list");
        if (text_[position_] == ')') {
          ++position_;
          return list;
        }
        list.items.push_back(Read());
      }
    }
    if (c == ')') throw std::runtime_error("unbalanced ')' in scheme text");
    // The quote prefix becomes a two-item list: 'X gives (quote X), and '(a b) gives (quote (a
    // b)), so callers find the quoted form in items[1].
    if (c == '\'') {
      ++position_;
      SchemeValue quoted;
      quoted.kind = SchemeValue::LIST;
      quoted.items.push_back(SchemeValue{SchemeValue::ATOM, "quote", {}});
      quoted.items.push_back(Read());
      return quoted;
    }
    if (c == '"') {
      ++position_;
      SchemeValue string;
      string.kind = SchemeValue::STRING;
      while (position_ < text_.size() && text_[position_] != '"') {
        // A backslash is dropped and the next character kept as it stands: \" gives a quote mark,
        // and \n gives the letter n, not a line break.
        if (text_[position_] == '\\' && position_ + 1 < text_.size()) ++position_;
        string.text += text_[position_++];
      }
      if (position_ >= text_.size()) throw std::runtime_error("unterminated string in scheme text");
      ++position_;
      return string;
    }
    SchemeValue atom;
    while (position_ < text_.size()) {
      const char a = text_[position_];
      // The delimiter is left unread, so in "(a b)" the ')' after b is still there to close the
      // list.
      if (a == ' ' || a == '\t' || a == '\r' || a == '\n' || a == '(' || a == ')' || a == ';' || a == '"') break;
      atom.text += a;
      ++position_;
    }
    return atom;
  }

 private:
  std::string_view text_;
  size_t position_ = 0;
};

}  // namespace

std::vector<SchemeValue> ReadScheme(std::string_view text) {
  Reader reader(text);
  std::vector<SchemeValue> values;
  while (reader.SkipSpace()) values.push_back(reader.Read());
  return values;
}

}  // namespace plloquen2::english_data
