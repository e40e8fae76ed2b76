#pragma once

// The dictionary's text tables that give a new word its ids: the rewrite
// rules ("rewrite.def": sections [unigram rewrite], [left rewrite] and
// [right rewrite], each line a pattern and an output), the context-id tables
// ("left-id.def", "right-id.def": lines "id feature") and the part-of-speech
// ids ("pos-id.def": lines "pattern id").
//
// A pattern is comma-separated; a field "*" matches anything, "(a|b)" any of
// the alternatives, any other text itself; a feature with fewer fields than
// the pattern does not match. "$n" in an output stands for the n-th field.

#include <map>
#include <string>
#include <vector>

namespace plloquen2::mecab {

class RewriteRules {
 public:
  struct Rule {
    std::vector<std::string> pattern;
    std::string output;
  };

  // Rewrites the fields with the first rule that matches; false when none
  // does. Throws std::invalid_argument for an output naming a missing field.
  static bool Rewrite(const std::vector<Rule>& rules, const std::vector<std::string>& fields, std::string* output);

  // Parses one rule line "pattern output"; false for a line without both.
  static bool ParseRule(const std::string& line, Rule* rule);
};

class ContextIdTables {
 public:
  // Parses the four texts; throws std::invalid_argument naming the entry and
  // line of a malformed one.
  ContextIdTables(const std::string& rewriteText, const std::string& leftIdText, const std::string& rightIdText,
                  const std::string& posIdText);
  // Throws std::invalid_argument naming the entry when one of the tables of
  // a dictionary folder is empty (no ids, or a rewrite section or the
  // part-of-speech rules without a rule): such a table cannot be valid.
  void RequireComplete() const;

  // Context ids for a feature text, through the left and right rewrite rules
  // and the id tables; throws std::invalid_argument when none is found.
  int LeftId(const std::string& feature) const;
  int RightId(const std::string& feature) const;
  // Part-of-speech id of a feature text; 0 when no rule matches.
  int PosId(const std::string& feature) const;

 private:
  int Lookup(const std::vector<RewriteRules::Rule>& rules, const std::map<std::string, int>& ids, const std::string& feature,
             const char* side) const;

  std::vector<RewriteRules::Rule> unigram_;
  std::vector<RewriteRules::Rule> left_;
  std::vector<RewriteRules::Rule> right_;
  std::vector<RewriteRules::Rule> posIds_;
  std::map<std::string, int> leftIds_;
  std::map<std::string, int> rightIds_;
};

}  // namespace plloquen2::mecab
