#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "label/fixed_length_string_list.h"

namespace plloquen2 {
namespace {

// Random replacements, longer and shorter, numbers among them, some copied
// from the list's own fields, checked against plain strings; the block of texts stays bounded by
// what the fields hold. A label's 144 fields, and a list long enough for its
// texts to lie past 64 KiB (every field full to start with).
TEST(FixedLengthStringListTest, ReplacementsKeepEveryFieldAndBoundedRoom) {
  for (const size_t kFields : {size_t{144}, size_t{3000}}) {
    FixedLengthStringList list(kFields);
    std::vector<std::string> expected(kFields);
    for (size_t i = 0; i < kFields; ++i) {
      expected[i] = std::string(FixedLengthStringList::kMaxFieldLength, static_cast<char>('A' + i % 26));
      list.Set(i, expected[i]);
    }
    ASSERT_EQ(list.Get(kFields - 1), expected[kFields - 1]);
    std::mt19937 random(7);
    const size_t steps = std::max<size_t>(20000, 40 * kFields);
    for (size_t step = 0; step < steps; ++step) {
      const size_t index = random() % kFields;
      if (random() % 4 == 0) {
        const size_t from = random() % kFields;
        list.Set(index, list.Get(from));  // a view into the list itself
        expected[index] = expected[from];
      } else if (random() % 3 == 0) {
        // Numbers of every kind of code: two digits, a stored value, digits.
        const std::string text = std::to_string(random() % (random() % 2 == 0 ? 100 : 200000));
        list.Set(index, text);
        expected[index] = text;
      } else {
        const std::string text(random() % (FixedLengthStringList::kMaxFieldLength + 1),
                               static_cast<char>('a' + random() % 26));
        list.Set(index, text);
        expected[index] = text;
      }
      if (step % 1000 == 0 || step + 1 == steps) {
        size_t held = 0;
        for (size_t i = 0; i < kFields; ++i) {
          ASSERT_EQ(list.Get(i), expected[i]) << "field " << i << " after step " << step;
          held += expected[i].size();
        }
        EXPECT_LE(list.GetTextBytes(), 2 * held + 3 * FixedLengthStringList::kMaxFieldLength);
      }
    }
  }
}

// "xx" and one ASCII character, most of a label's fields, take no room
// besides their code; other texts their length.
TEST(FixedLengthStringListTest, ShortFieldsTakeTheRoomOfTheirTexts) {
  FixedLengthStringList list(144);
  for (size_t i = 0; i < list.GetSize(); ++i) list.Set(i, i % 2 == 0 ? "xx" : std::string(1, static_cast<char>(i % 128)));
  EXPECT_EQ(list.GetTextBytes(), 0u);
  EXPECT_EQ(list.Get(142), "xx");
  EXPECT_EQ(list.Get(127), "\x7f");
  EXPECT_EQ(list.Get(1), std::string_view("\x01", 1));
  list.Set(0, "sil");
  list.Set(9, "10");
  list.Set(129, "\xe3");  // not ASCII: a byte of text
  EXPECT_EQ(list.GetTextBytes(), 4u);
  EXPECT_EQ(list.Get(0), "sil");
  EXPECT_EQ(list.Get(9), "10");
  EXPECT_EQ(list.Get(129), "\xe3");
  EXPECT_EQ(list.Get(143), "\x0f");
  EXPECT_EQ(list.Get(142), "xx");
  list.Reset(3);
  EXPECT_EQ(list.GetTextBytes(), 0u);
  EXPECT_EQ(list.Get(2), "");
}

// Numbers of two digits take no room besides their code, those of three to
// five digits up to 65535 two bytes; texts that only look like such a number
// (a leading zero, a sign, past 65535, a letter) keep their bytes. Every one
// comes back as it went in, set alone, assigned, between other fields and
// replaced by a text of another kind.
TEST(FixedLengthStringListTest, NumbersTakeLittleRoomAndComeBackAsTheyWent) {
  struct Case {
    const char* text;
    size_t bytes;
  };
  const Case cases[] = {
      {"10", 0},    {"42", 0},    {"99", 0},     {"100", 2},   {"999", 2},    {"1000", 2},  {"1600", 2},
      {"9999", 2},  {"10000", 2}, {"27100", 2},  {"65535", 2}, {"65536", 5},  {"99999", 5}, {"123456", 6},
      {"00", 2},    {"01", 2},    {"007", 3},    {"0100", 4},  {"-1", 2},     {"-12", 3},   {"1a", 2},
      {"12a", 3},   {"1.5", 3},   {"９９", 6},
  };
  for (const Case& c : cases) {
    FixedLengthStringList set(20);
    for (size_t i = 0; i < set.GetSize(); ++i) set.Set(i, i % 3 == 0 ? "sil" : "xx");
    const size_t before = set.GetTextBytes();
    set.Set(10, c.text);
    EXPECT_EQ(set.GetTextBytes() - before, c.bytes) << c.text;
    EXPECT_EQ(set.Get(10), c.text);
    EXPECT_EQ(set.Get(9), "sil");
    EXPECT_EQ(set.Get(12), "sil");
    EXPECT_EQ(set.Get(19), "xx");

    std::vector<std::string_view> views(set.GetSize());
    for (size_t i = 0; i < views.size(); ++i) views[i] = set.Get(i);
    FixedLengthStringList assigned;
    assigned.Assign(views.data(), views.size());
    EXPECT_TRUE(assigned == set) << c.text;
    EXPECT_EQ(assigned.Get(10), c.text);

    for (const char* other : {"sil", "5", "xx", "27100", "12", ""}) {
      set.Set(10, other);
      EXPECT_EQ(set.Get(10), other) << c.text;
      EXPECT_EQ(set.Get(12), "sil") << c.text << " then " << other;
    }
    set.Set(10, c.text);
    EXPECT_TRUE(set == assigned) << c.text;
  }
}

TEST(FixedLengthStringListTest, EqualityComparesTextsNotTheirPlaces) {
  FixedLengthStringList a(3);
  FixedLengthStringList b(3);
  a.Set(0, "x");
  a.Set(0, "sil");  // moves to a new place, the old one left behind
  a.Set(2, "a");
  b.Set(2, "a");
  b.Set(0, "sil");
  EXPECT_TRUE(a == b);
  b.Set(1, "b");
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(a == FixedLengthStringList(2));
  FixedLengthStringList copy = a;
  EXPECT_TRUE(copy == a);
}

// Fields that together store more than one-byte offsets can reach lay the
// list out again with wider ones, in the middle of a run of replacements;
// once they shrink back, the list still equals one built narrow from the
// same texts, and still differs from one with a field changed.
TEST(FixedLengthStringListTest, OffsetsWidenWhenTheFieldsOutgrowThem) {
  FixedLengthStringList list(144);
  std::vector<std::string> expected(144, "");
  for (size_t i = 0; i < 20; ++i) {
    expected[i * 7] = std::string(FixedLengthStringList::kMaxFieldLength, static_cast<char>('a' + i));
    list.Set(i * 7, expected[i * 7]);
    expected[i * 7 + 1] = std::to_string(1000 + i);
    list.Set(i * 7 + 1, expected[i * 7 + 1]);
    for (size_t j = 0; j < 144; ++j) ASSERT_EQ(list.Get(j), expected[j]) << "field " << j << " after " << i;
  }
  ASSERT_GT(list.GetTextBytes(), 255u);
  for (size_t i = 0; i < 20; ++i) {
    expected[i * 7] = i % 2 == 0 ? "xx" : "sil";
    list.Set(i * 7, expected[i * 7]);
  }
  std::vector<std::string_view> views(expected.begin(), expected.end());
  FixedLengthStringList narrow;
  narrow.Assign(views.data(), views.size());
  for (size_t j = 0; j < 144; ++j) ASSERT_EQ(list.Get(j), expected[j]) << j;
  EXPECT_EQ(list.GetTextBytes(), narrow.GetTextBytes());
  EXPECT_TRUE(list == narrow);
  EXPECT_TRUE(narrow == list);
  narrow.Set(143, "a");
  EXPECT_FALSE(list == narrow);
  EXPECT_FALSE(narrow == list);
}

// Assigning all texts at once gives the list that setting them one by one
// gives; a text too long leaves the list as it was.
TEST(FixedLengthStringListTest, AssignGivesTheListOfSettingEachText) {
  const std::vector<std::string> texts = {"xx", "",   "a", std::string(FixedLengthStringList::kMaxFieldLength, 'z'),
                                          "",   "sil"};
  std::vector<std::string_view> views(texts.begin(), texts.end());
  FixedLengthStringList set(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) set.Set(i, texts[i]);
  FixedLengthStringList assigned(2);
  assigned.Set(0, "old");
  assigned.Assign(views.data(), views.size());
  ASSERT_EQ(assigned.GetSize(), texts.size());
  EXPECT_TRUE(assigned == set);
  EXPECT_EQ(assigned.GetTextBytes(), set.GetTextBytes());
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(assigned.Get(i), texts[i]) << i;
  // The assigned list goes on taking replacements.
  assigned.Set(1, "longer text");
  assigned.Set(0, "y");
  EXPECT_EQ(assigned.Get(1), "longer text");
  EXPECT_EQ(assigned.Get(0), "y");
  EXPECT_EQ(assigned.Get(5), "sil");

  const std::string tooLong(FixedLengthStringList::kMaxFieldLength + 1, 'a');
  const std::vector<std::string_view> bad = {"b", tooLong};
  const FixedLengthStringList before = assigned;
  EXPECT_THROW(assigned.Assign(bad.data(), bad.size()), std::length_error);
  EXPECT_TRUE(assigned == before);
}

// Texts stored once and assigned from their stored forms give the list of
// assigning the texts, block for block, whatever their codes: one
// character, "xx", numbers of two to five digits and texts that only look
// like numbers, bytes of no code; also when the fields store more than 255
// bytes (wider offsets). Each stored form gives its text back.
TEST(FixedLengthStringListTest, StoredFormsGiveTheListOfTheirTexts) {
  const std::vector<std::string> kinds = {"xx", "", "a", "7", "-", "10", "99", "100", "4095", "65535", "65536",
                                          "01", "-3", "x", "xy", "sil", "\xe3\x81\x82", "12a",
                                          std::string(FixedLengthStringList::kMaxFieldLength, 'z')};
  for (const size_t count : {kinds.size(), size_t{144}}) {
    std::vector<std::string> texts(count);
    for (size_t i = 0; i < count; ++i) texts[i] = kinds[(i * 7) % kinds.size()];
    std::vector<FixedLengthStringList::StoredField> stored(count);
    std::vector<const FixedLengthStringList::StoredField*> forms(count);
    for (size_t i = 0; i < count; ++i) {
      FixedLengthStringList::Store(texts[i], stored[i]);
      forms[i] = &stored[i];
      EXPECT_EQ(FixedLengthStringList::TextOf(stored[i]), texts[i]) << i;
    }
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    FixedLengthStringList fromTexts;
    fromTexts.Assign(views.data(), views.size());
    FixedLengthStringList fromStored(3);
    fromStored.Assign(forms.data(), forms.size());
    ASSERT_EQ(fromStored.GetSize(), count);
    EXPECT_TRUE(fromStored == fromTexts);
    EXPECT_EQ(fromStored.GetTextBytes(), fromTexts.GetTextBytes());
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(fromStored.Get(i), texts[i]) << i;
    // The codes apart, "xx" (which stores no bytes) in place of every
    // fourth field without its stored form.
    std::vector<uint8_t> codes(count);
    FixedLengthStringList::StoredField xx;
    FixedLengthStringList::Store("xx", xx);
    std::vector<std::string_view> withXx(views);
    for (size_t i = 0; i < count; ++i) {
      codes[i] = i % 4 == 3 ? xx.code : stored[i].code;
      if (i % 4 == 3) withXx[i] = "xx";
    }
    FixedLengthStringList fromCodes;
    fromCodes.Assign(codes.data(), stored.data(), count);
    FixedLengthStringList expected;
    expected.Assign(withXx.data(), withXx.size());
    EXPECT_TRUE(fromCodes == expected);
    EXPECT_EQ(fromCodes.GetTextBytes(), expected.GetTextBytes());
  }
  FixedLengthStringList::StoredField field;
  EXPECT_THROW(FixedLengthStringList::Store(std::string(FixedLengthStringList::kMaxFieldLength + 1, 'a'), field),
               std::length_error);
  // A code that stores bytes with the stored form of another text.
  FixedLengthStringList::StoredField forms[2];
  FixedLengthStringList::Store("sil", forms[0]);
  FixedLengthStringList::Store("a", forms[1]);
  const uint8_t codes[2] = {forms[0].code, forms[0].code};
  FixedLengthStringList list(1);
  EXPECT_THROW(list.Assign(codes, forms, 2), std::logic_error);
  EXPECT_EQ(list.GetSize(), 1u);
}

// A number stored from its value is the stored form of its digits, for
// every number of a code of its own and past them.
TEST(FixedLengthStringListTest, NumbersStoredFromTheirValuesAreTheirDigits) {
  std::vector<uint64_t> values;
  for (uint64_t v = 0; v <= 70000; ++v) values.push_back(v);
  for (uint64_t v : {uint64_t{99999}, uint64_t{100000}, uint64_t{4294967296}, ~uint64_t{0}}) values.push_back(v);
  FixedLengthStringList::StoredField fromValue;
  FixedLengthStringList::StoredField fromText;
  for (const uint64_t v : values) {
    const std::string digits = std::to_string(v);
    FixedLengthStringList::StoreNumber(v, fromValue);
    FixedLengthStringList::Store(digits, fromText);
    ASSERT_EQ(fromValue.code, fromText.code) << v;
    ASSERT_EQ(fromValue.length, fromText.length) << v;
    ASSERT_EQ(std::string_view(fromValue.bytes.data(), fromValue.length),
              std::string_view(fromText.bytes.data(), fromText.length)) << v;
    ASSERT_EQ(FixedLengthStringList::TextOf(fromValue), digits) << v;
  }
}

TEST(FixedLengthStringListTest, RefusesLongTextsAndPlacesPastTheEnd) {
  FixedLengthStringList list(2);
  list.Set(0, "kept");
  EXPECT_THROW(list.Set(0, std::string(33, 'a')), std::length_error);
  EXPECT_THROW(list.Set(2, "a"), std::out_of_range);
  EXPECT_THROW(list.Get(2), std::out_of_range);
  EXPECT_EQ(list.Get(0), "kept");
  list.Set(1, std::string(32, 'b'));
  EXPECT_EQ(list.Get(1).size(), 32u);
}

}  // namespace
}  // namespace plloquen2
