// The container's name lookups: the keyed hash index over member names and the fixed
// table of the container's own method names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/seeded_hash.h"
#include "test_helpers.h"

using namespace objmodel_test;

namespace {

// Names that a weak hash would confuse: the same bytes in another order, one byte apart,
// long common prefixes and suffixes, high bytes, and lengths around the 8-byte word size.
std::vector<std::string> lookalikeNames() {
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) names.push_back("k" + std::to_string(i));
  const std::string prefix(40, 'p');
  for (int i = 0; i < 300; ++i) names.push_back(prefix + std::to_string(i));
  for (int i = 0; i < 300; ++i) names.push_back(std::to_string(i) + prefix);
  for (const char* s : {"ab", "ba", "abc", "acb", "bac", "bca", "cab", "cba", "a", "aa",
                        "aaaaaaa", "aaaaaaaa", "aaaaaaaaa", "\xB0\xA1", "\xA1\xB0", "$a", "a$"})
    names.push_back(s);
  for (int c = 1; c < 256; ++c) names.push_back(std::string("x") + static_cast<char>(c));
  return names;
}

TEST(NameIndex, ManyLookalikeNamesStayDistinct) {
  YUB_Container box;
  const std::vector<std::string> names = lookalikeNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    YUB_X v(static_cast<int32_t>(i));
    ASSERT_EQ(box.setByName(names[i].c_str(), &v), 1) << names[i];
  }
  ASSERT_EQ(box.unitCount(), static_cast<int32_t>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    ContainerUnit* unit = box.findUnit(names[i].c_str());
    ASSERT_NE(unit, nullptr) << names[i];
    EXPECT_EQ(show(unit->value), std::to_string(i)) << names[i];
    EXPECT_EQ(box.indexOfName(names[i].c_str()), static_cast<int32_t>(i));
  }
  for (const char* absent : {"", "k3000", "k-1", "K0", "x", "aaaaaaaaaa", "abcd"})
    EXPECT_EQ(box.findUnit(absent), nullptr) << absent;

  // Every second name erased through the script method; the rest still found, a renamed
  // one under its new name only.
  for (std::size_t i = 0; i < names.size(); i += 2)
    ASSERT_EQ(call(&box, "erase", nullptr, {S(names[i].c_str())}), 1) << names[i];
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(box.hasName(names[i].c_str()), i % 2 == 1) << names[i];
  const int32_t at = box.indexOfName(names[1].c_str());
  ASSERT_EQ(call(&box, "setPropName", nullptr, {I(at), S("renamed")}), 1);
  EXPECT_EQ(box.findUnit(names[1].c_str()), nullptr);
  ASSERT_NE(box.findUnit("renamed"), nullptr);
  EXPECT_EQ(show(box.findUnit("renamed")->value), "1");
}

// Names erased in a scrambled order, with every name checked after each erasure: the hash
// table closes each gap its erasure leaves (the runs of slots its names probe through wrap
// round the table's end and overlap), and a name set again after its erasure is found.
// A container that reserved room for its names first, and names appended as known to be
// new, answer the same.
TEST(NameIndex, ErasingInAnyOrderKeepsTheOthersFound) {
  for (const bool reserved : {false, true}) {
    SCOPED_TRACE(reserved ? "reserved" : "grown");
    YUB_Container box;
    if (reserved) {
      const YUB_X v(0);
      ASSERT_EQ(box.setByName("first", &v), 1);  // a small index moves into the table
      ASSERT_TRUE(box.reserveNames(600));
    }
    std::vector<std::string> names;
    for (int i = 0; i < 500; ++i) names.push_back("n" + std::to_string(i * 7919 % 1000));
    for (const std::string& n : names) {
      const YUB_X v(static_cast<int32_t>(n.size()));
      ASSERT_EQ(reserved ? box.appendNewName(n.c_str(), &v) : box.setByName(n.c_str(), &v), 1);
    }
    std::vector<bool> gone(names.size(), false);
    for (std::size_t step = 0; step < names.size(); ++step) {
      const std::size_t k = step * 263 % names.size();
      ASSERT_EQ(call(&box, "erase", nullptr, {S(names[k].c_str())}), 1) << names[k];
      gone[k] = true;
      if (step % 7 != 0 && step + 1 != names.size()) continue;
      for (std::size_t i = 0; i < names.size(); ++i) {
        ContainerUnit* unit = box.findUnit(names[i].c_str());
        ASSERT_EQ(unit == nullptr, gone[i]) << names[i] << " after " << step + 1;
        if (unit != nullptr) {
          EXPECT_EQ(unit->name, names[i]);
        }
      }
    }
    EXPECT_EQ(box.hasName("first"), reserved);
    const YUB_X again(9);
    ASSERT_EQ(box.setByName(names[3].c_str(), &again), 1);
    ASSERT_NE(box.findUnit(names[3].c_str()), nullptr);
    EXPECT_EQ(show(box.findUnit(names[3].c_str())->value), "9");
  }
}

// A few names are compared one by one; one more than ContainerNameIndex::kSmall moves them
// all into the hash table. Every step keeps the same answers.
TEST(NameIndex, FewNamesThenManyKeepTheirUnits) {
  YUB_Container box;
  auto expectNames = [&](const std::vector<std::string>& present,
                         const std::vector<std::string>& absent) {
    for (const std::string& n : present) {
      ContainerUnit* unit = box.findUnit(n.c_str());
      ASSERT_NE(unit, nullptr) << n;
      EXPECT_EQ(unit->name, n);
    }
    for (const std::string& n : absent) EXPECT_EQ(box.findUnit(n.c_str()), nullptr) << n;
  };
  for (const char* n : {"a", "b", "c", "d"}) ASSERT_EQ(call(&box, "set", nullptr, {S(n), I(1)}), 1);
  ASSERT_EQ(call(&box, "erase", nullptr, {S("b")}), 1);
  expectNames({"a", "c", "d"}, {"b"});
  ASSERT_EQ(call(&box, "setPropName", nullptr, {I(0), S("a2")}), 1);
  expectNames({"a2", "c", "d"}, {"a"});
  ASSERT_EQ(call(&box, "push", nullptr, {I(7)}), 1);  // a nameless element is never found
  std::vector<std::string> more;
  for (uint32_t i = 0; i < ContainerNameIndex::kSmall; ++i) more.push_back("m" + std::to_string(i));
  for (const std::string& n : more) ASSERT_EQ(call(&box, "set", nullptr, {S(n.c_str()), I(2)}), 1);
  std::vector<std::string> all = {"a2", "c", "d"};
  all.insert(all.end(), more.begin(), more.end());
  expectNames(all, {"a", "b", ""});
  ASSERT_EQ(call(&box, "erase", nullptr, {S("m0")}), 1);
  ASSERT_EQ(call(&box, "setPropName", nullptr, {I(0), S("z")}), 1);
  all.erase(all.begin() + 3);
  all[0] = "z";
  expectNames(all, {"a2", "m0"});
  ASSERT_EQ(call(&box, "clear", nullptr), 1);
  expectNames({}, {"z", "c", "m1"});
  ASSERT_EQ(call(&box, "set", nullptr, {S("c"), I(3)}), 1);
  expectNames({"c"}, {"z", "m1"});
}

// While the index is small, a C text is compared with the names as they are stored (in
// place up to UnitName::kInline bytes, else in a block): prefixes, extensions and lengths
// around the in-place limit are told apart, and a stored name holding a zero byte is never
// taken for the text that ends there.
TEST(NameIndex, SmallIndexComparesTextsExactly) {
  const std::string zeroed("a\0b", 3);
  struct Case {
    std::vector<std::string> stored;
    const char* text;
    int found;  // the position in stored, or -1
  };
  const std::vector<Case> cases = {
      {{"a", "ab"}, "a", 0},
      {{"a", "ab"}, "ab", 1},
      {{"a", "ab"}, "abc", -1},
      {{"ab"}, "a", -1},
      {{"abcdef", "abcdefg"}, "abcdef", 0},   // the longest in place, the shortest in a block
      {{"abcdef", "abcdefg"}, "abcdefg", 1},
      {{"abcdef", "abcdefg"}, "abcde", -1},
      {{"abcdef", "abcdefg"}, "abcdefgh", -1},
      {{"abcdefg"}, "abcdeff", -1},
      {{zeroed, "a"}, "a", 1},
      {{zeroed}, "a", -1},
      {{"x"}, "", -1},
      {{"\xB0\xA1", "\xB0"}, "\xB0", 1},
  };
  for (const Case& c : cases) {
    ContainerUnit units[ContainerNameIndex::kSmall];
    ContainerNameIndex index;
    for (std::size_t i = 0; i < c.stored.size(); ++i) {
      units[i].name = c.stored[i];
      index.insert(&units[i]);
    }
    ContainerUnit* expected = c.found >= 0 ? &units[c.found] : nullptr;
    EXPECT_EQ(index.findText(c.text), expected) << c.text;
    EXPECT_EQ(index.find(c.text), expected) << c.text;
    index.clear();
  }
}

// A short text's in-place form is exactly what a name set from the text holds, and a name
// set from the form reads back as the text; an empty text and one past UnitName::kInline
// bytes have none.
TEST(NameIndex, InPlaceFormIsTheStoredName) {
  for (const char* text : {"a", "ab", "$x", "abcdef", "\xB0\xA1", "\x7F\xFF"}) {
    const uintptr_t form = UnitName::inPlaceForm(text);
    ASSERT_NE(form, 0u) << text;
    UnitName stored, fromForm;
    stored = text;
    fromForm.setInPlace(form);
    EXPECT_TRUE(stored.holds(form)) << text;
    EXPECT_EQ(fromForm.view(), text);
    EXPECT_STREQ(fromForm.c_str(), text);
  }
  for (const char* text : {"", "abcdefg", "abcdefgh"}) EXPECT_EQ(UnitName::inPlaceForm(text), 0u);
}

TEST(NameIndex, KeyedHashSeparatesLookalikes) {
  const std::vector<std::string> names = lookalikeNames();
  std::vector<uint64_t> hashes;
  for (const std::string& n : names) hashes.push_back(platform::seededHash(n.data(), n.size()));
  std::sort(hashes.begin(), hashes.end());
  EXPECT_EQ(std::adjacent_find(hashes.begin(), hashes.end()), hashes.end());
  // The same bytes hash alike, whatever holds them.
  const std::string text = "getPtr";
  EXPECT_EQ(platform::seededHash(text.data(), text.size()), platform::seededHash("getPtr", 6));
}

// The entry answers the container's own names from its fixed table: exactly the call
// table's handlers, and nothing for any other name.
TEST(NameIndex, FixedMethodTableMatchesTheCallTable) {
  YUB_Container& table = YUB_Container::callTable();
  for (int32_t i = 0; i < table.unitCount(); ++i) {
    const std::string name(table.unitAt(i)->name.view());
    SCOPED_TRACE(name);
    EXPECT_EQ(YUB_Container::fixedMethod(name.c_str()), table.findMethod(name.c_str()));
  }
  const std::string longName(200, 'g');
  for (const char* other : {static_cast<const char*>(nullptr), "", "getptr", "getPtrs", "getPt",
                            "Util::add", "step", "delete ", longName.c_str()})
    EXPECT_EQ(YUB_Container::fixedMethod(other), nullptr) << (other ? other : "(null)");
}

}  // namespace
