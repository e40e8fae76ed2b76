#include "text_analyzer/en_US/english_connected_speech.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace plloquen2 {
namespace {

// Words written as pronunciations ("w,ao1|t,axr0"): the digits set the
// syllable's stress (1: primary) and the vowel type; "," alone is a mark
// word; "/" ends the acoustic phrase after the word before it; a leading
// "!" gives the word a "pronunciation" attribute.
StructuredText Sentence(const std::vector<std::string>& items) {
  StructuredText text;
  std::vector<size_t> ends;
  for (const std::string& item : items) {
    if (item == "/") {
      ends.push_back(text.GetWordCount() - 1);
      continue;
    }
    if (item == "," || item == ".") {
      text.InsertWord(text.GetWordCount(), item, true, false);
      continue;
    }
    std::string spec = item;
    const bool given = spec[0] == '!';
    if (given) spec.erase(0, 1);
    StructuredTextWord& word = text.InsertWord(text.GetWordCount(), spec);
    if (given) word.SetAttribute("pronunciation", spec);
    size_t begin = 0;
    while (begin <= spec.size()) {
      size_t end = spec.find('|', begin);
      if (end == std::string::npos) end = spec.size();
      StructuredTextSyllable syllable;
      std::string stress = "0";
      size_t p = begin;
      while (p < end) {
        size_t comma = spec.find(',', p);
        if (comma == std::string::npos || comma > end) comma = end;
        std::string name = spec.substr(p, comma - p);
        std::string type = "c";
        if (!name.empty() && (name.back() == '0' || name.back() == '1')) {
          if (name.back() == '1') stress = "3";
          name.pop_back();
          type = "v";
        }
        syllable.PushBackPhoneme(StructuredTextPhoneme(name, type));
        p = comma + 1;
      }
      syllable.SetAttribute("_stress_accent", stress);
      word.PushBackSyllable(syllable);
      begin = end + 1;
    }
  }
  for (size_t end : ends) text.SetEndOfAcousticPhrase(text.GetWord(end), true);
  return text;
}

std::string Names(const StructuredText& text) {
  std::string out;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    out += i ? " " : "";
    if (word.IsMark()) {
      out += word.GetText();
      continue;
    }
    std::string syllables;
    for (const StructuredTextSyllable& syllable : word.GetSyllables()) {
      syllables += syllables.empty() ? "" : "|";
      for (size_t p = 0; p < syllable.GetPhonemeCount(); ++p) syllables += (p ? "," : "") + syllable.GetPhonemes()[p].GetName();
    }
    out += syllables;
  }
  return out;
}

TEST(EnglishFlappingTest, ContextTable) {
  struct Case {
    std::vector<std::string> words;
    std::string expected;
  };
  const std::vector<Case> cases{
      {{"w,ao1|t,axr0"}, "w,ao|tt,axr"},                 // water
      {{"ax0|t,ae1,k"}, "ax|t,ae,k"},                    // attack: a stressed vowel after
      {{"g,eh1,t", "ah1,p"}, "g,eh,tt ah,p"},            // across words before a stressed vowel
      {{"g,eh1,t", ",", "ah1,p"}, "g,eh,t , ah,p"},      // a pause mark between
      {{"g,eh1,t", "/", "ah1,p"}, "g,eh,t ah,p"},        // a phrase end between
      {{"w,ih1,n|t,axr0"}, "w,ih,n|t,axr"},              // n t and an unstressed vowel
      {{"m,ae1,n|t,l"}, "m,ae,n|tt,l"},                  // n t l
      {{"t,ow1|d,ax0"}, "t,ow|dd,ax"},                   // word-initial t stays, d flaps
      {{"!w,ao1|t,axr0"}, "w,ao|t,axr"},                 // a given pronunciation
      {{"b,axr1,d|iy0"}, "b,axr,dd|iy"},                 // after axr (class 3)
      {{"s,t,aa1,p"}, "s,t,aa,p"},                       // after a consonant (class 6)
  };
  for (const Case& c : cases) {
    StructuredText text = Sentence(c.words);
    ApplyFlapping(text);
    EXPECT_EQ(Names(text), c.expected) << c.words[0];
  }
  StructuredText unlinked = Sentence({"g,eh1,t", "ah1,p"});
  unlinked.GetWord(0).SetAttribute("_connectable_to_next", "off");
  ApplyFlapping(unlinked);
  EXPECT_EQ(Names(unlinked), "g,eh,t ah,p");
}

TEST(EnglishNonRhoticRulesTest, LoadingAndRewrites) {
  Configuration configuration;
  NonRhoticLinkingRules rules;
  EXPECT_TRUE(LoadNonRhoticLinkingRules(configuration, rules));  // no key, no VOWELS: fine
  EXPECT_TRUE(rules.empty());
  configuration.Set("VOWELS", "aa, ax ,ao");
  for (const char* bad : {"axr:ax,ax", " , :ax", "r:a:b"}) {
    configuration.Set("NON_RHOTIC_LINKING_RULES", bad);
    EXPECT_FALSE(LoadNonRhoticLinkingRules(configuration, rules)) << bad;
  }
  configuration.Set("NON_RHOTIC_LINKING_RULES", "r:<NULL>");
  ASSERT_TRUE(LoadNonRhoticLinkingRules(configuration, rules));
  EXPECT_EQ(rules["r"][0].replacement.size(), 1u);  // only the exact lower-case text means none
  configuration.Set("VOWELS", "");
  EXPECT_FALSE(LoadNonRhoticLinkingRules(configuration, rules));

  configuration.Set("VOWELS", "aa,ax,ao");
  configuration.Set("NON_RHOTIC_LINKING_RULES", "axr:ax;r: <null> ;aa,r:aa;k,aa,r:<null>");
  ASSERT_TRUE(LoadNonRhoticLinkingRules(configuration, rules));
  ASSERT_EQ(rules["r"].size(), 3u);
  EXPECT_EQ(rules["r"][0].pattern.size(), 3u);  // longest first
  EXPECT_EQ(rules["r"][1].pattern.size(), 2u);
  EXPECT_EQ(rules["axr"][0].replacement[0].GetType(), "v");

  struct Case {
    std::vector<std::string> words;
    std::string expected;
  };
  const std::vector<Case> cases{
      {{"f,aa1,r", "p,aa1,r,k"}, "f,aa p,aa,r,k"},            // before a consonant; aa,r wins over r
      {{"f,aa1,r", "ax0|w,ey1", "."}, "f,aa,r ax|w,ey ."},     // far away: before a vowel
      {{"f,aa1,r", "ax0|w,ey1"}, "f,aa ax|w,ey"},              // a phrase's last word gives no next phoneme
      {{"f,aa1,r", ".", "/", "ax0|w,ey1"}, "f,aa . ax|w,ey"},   // before a phrase-ending mark
      {{"w,ao1|t,axr0"}, "w,ao|t,ax"},                          // the last word
      {{"b,ax0|k,aa1,r"}, "b,ax"},                              // k,aa,r matches whole: syllable removed
      {{"s,t,aa1|r"}, "s,t,aa"},                                // r alone: the syllable goes
      {{"s,t,aa1|b,r"}, "s,t,aa|b"},
      {{"!k,aa1,r", "p,aa1,r,k"}, "k,aa,r p,aa,r,k"},          // a given pronunciation stays
  };
  for (const Case& c : cases) {
    StructuredText text = Sentence(c.words);
    EXPECT_TRUE(ApplyNonRhoticLinkingRules(rules, text));
    EXPECT_EQ(Names(text), c.expected) << c.words[0];
  }
}

TEST(EnglishGivenPhonemesTest, LinkingOffAndFlapsFromTheEstimate) {
  WordBoundaryEstimator::Result result;
  result.AddWord({"w", "ao", "tt", "axr"}, false);  // water, flapped as spoken
  result.AddWord({"ih", "z"}, false);               // is, shorter than the word: unchanged
  result.AddWord({"g", "eh", "tt"}, false);         // get, last names flap-equal
  StructuredText text = Sentence({"w,ao1|t,axr0", "ih1,z,z", ",", "g,eh1,t"});
  ReflectLinkingOff(result, text);
  EXPECT_EQ(text.GetWord(0).GetAttribute("_connectable_to_next"), "off");
  EXPECT_EQ(text.GetWord(1).FindAttribute("_connectable_to_next"), nullptr);
  EXPECT_EQ(text.GetWord(3).GetAttribute("_connectable_to_next"), "off");
  text.GetWord(3).SetAttribute("_connectable_to_next", "on");
  ReflectLinkingOff(result, text);
  EXPECT_EQ(text.GetWord(3).GetAttribute("_connectable_to_next"), "on");  // never overwritten

  ReflectFlapping(result, text);
  EXPECT_EQ(Names(text), "w,ao|tt,axr ih,z,z , g,eh,tt");
  WordBoundaryEstimator::Result plain;
  plain.AddWord({"w", "ao", "t", "axr"}, false);
  plain.AddWord({"ih", "z", "z"}, false);
  plain.AddWord({"g", "eh", "t"}, false);
  ReflectFlapping(plain, text);  // a flap is also taken away
  EXPECT_EQ(Names(text), "w,ao|t,axr ih,z,z , g,eh,t");

  WordBoundaryEstimator::Result short_;
  short_.AddWord({"w"}, false);
  try {
    ReflectLinkingOff(short_, text);
    ADD_FAILURE();
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "ReflectLinkingOff() Numbers of words are different.");
  }
  try {
    ReflectFlapping(short_, text);
    ADD_FAILURE();
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "ReflectFlapping() Numbers of words are different.");
  }
}

}  // namespace
}  // namespace plloquen2
