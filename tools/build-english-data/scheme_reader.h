#pragma once

// A reader for the Lisp-style data files of Debian's festival packages:
// lists, atoms and double-quoted strings, with ';' comments and the quote
// prefix 'X read as (quote X).

#include <string>
#include <string_view>
#include <vector>

namespace plloquen2::english_data {

struct SchemeValue {
  enum Kind { ATOM, STRING, LIST } kind = ATOM;
  std::string text;                 // ATOM and STRING
  std::vector<SchemeValue> items;   // LIST

  bool IsAtom(std::string_view name) const { return kind == ATOM && text == name; }
};

// Every top-level value of the text; std::runtime_error for an unbalanced
// list or an unterminated string.
std::vector<SchemeValue> ReadScheme(std::string_view text);

}  // namespace plloquen2::english_data
