#pragma once

// Turns the user's Japanese dictionary (the text form WordDictionary reads)
// into the source lines the morphological analyzer compiles: one line per
// candidate, fifteen comma-separated fields completed by the word
// information complementer:
//   headword,left id,right id,cost,pos,group1,group2,group3,ctype,cform,
//   base form,reading,pronunciation,accent/morae,chain
// The source form has no quoting, so a text field that holds a comma, a
// line break or another control character (or is not UTF-8) would change
// the lines' shape; such an entry fails the conversion instead of being
// written.

#include <string>

#include "foundation/stream/stream_interfaces.h"
#include "foundation/table/string_id_mapper.h"
#include "foundation/table/word_dictionary.h"
#include "text_analyzer/ja_JP/word_info/japanese_word_info_complementer.h"

namespace plloquen2 {

// Reads the dictionary text and writes every line to out (replaced). False
// when the text cannot be read, a headword has no text, or a candidate
// cannot be completed or written safely; out is then emptied.
bool ConvertUserDictionary(IInputStream& dictionaryText, const JapaneseWordInfoComplementer& complementer,
                           std::string& out);

// The lines of every headword id from 1 on, candidates in stored order;
// headwords without candidates give no line. Appends to out.
bool WriteUserDictionaryLines(const WordDictionary& dictionary, const IStringIdMapper& names,
                              const JapaneseWordInfoComplementer& complementer, std::string& out);

// One completed line, appended to out; false (nothing appended) when the
// completion fails or a field cannot be written safely, with the reason
// (naming the refused value) in reason when given.
bool WriteUserDictionaryLine(const std::string& headword, const WordDictionary::Candidate& candidate,
                             const JapaneseWordInfoComplementer& complementer, std::string& out,
                             std::string* reason = nullptr);

}  // namespace plloquen2
