// The name tables: lookups both ways, the per-table readers of names and numbers, and the
// style tables' bit-wise and field-aware naming.
#include <gtest/gtest.h>

#include <vector>

#include "records_support.h"
#include "scada/bricks/records/tables.h"

namespace {

// codeOf ignores case, as the three spellings of "raised" show. In edgeTypes it gives 0 for an
// empty or unmatched name.
TEST(NameTables, CodesAndNamesBothWays) {
  struct Case {
    const scadaEnumTable& table;
    const char* name;
    int32_t code;
  } codes[] = {
      {scadaEnum::edgeTypes(), "raise", 0},  // no prefix match: the default
      {scadaEnum::edgeTypes(), "", 0},
      {scadaEnum::edgeTypes(), "RAISED", 5},
      {scadaEnum::edgeTypes(), "raised", 5},
      {scadaEnum::edgeTypes(), "Raised", 5},
      {scadaEnum::borderShapes(), "rect", 1},
      {scadaEnum::borderShapes(), "HEGAGON", 18},
      {scadaEnum::arrowTypes(), "arrow", -1},
      {scadaEnum::arrowTypes(), "maxArrowType", 35},
      {scadaEnum::edgeFlags(), "diagonal_endtopright", 22},
      {scadaEnum::dfcStates(), "dfcs_pushed", 0x200},
  };
  for (const Case& c : codes) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.table.codeOf(c.name), c.code);
  }
  // This is the reverse direction: nameOf gives one name per code, and an empty string where the
  // table holds none.
  struct Name {
    const scadaEnumTable& table;
    int32_t code;
    const char* name;
  } names[] = {
      {scadaEnum::arrowTypes(), 6, ""},  // codes without a name
      {scadaEnum::arrowTypes(), 27, ""},
      {scadaEnum::edgeTypes(), 3, ""},
      {scadaEnum::borderShapes(), 1, "common"},  // never the synonym "rect"
      {scadaEnum::arrowTypes(), 35, "threeDots"},
      {scadaEnum::arrowTypes(), 7, "halfDiamond"},
      {scadaEnum::fillStyles(), 6, "CenterToTopBottom"},
      {scadaEnum::imageFillStyles(), 2, "tileFlipX"},
      {scadaEnum::staticTypes(), 18, "SS_ETCHEDFRAME"},
  };
  for (const Name& n : names) {
    SCOPED_TRACE(n.code);
    EXPECT_EQ(n.table.nameOf(n.code), n.name);
  }
  // dfcStates answers codeOf (dfcs_pushed is 0x200) yet offers no names to show, so a table can
  // read names it never lists.
  EXPECT_TRUE(scadaEnum::dfcStates().shownNames().empty());
  EXPECT_EQ(scadaEnum::borderShapes().shownNames().size(), 21u);  // "rect" is not offered
}

// Absent values take each table's own default: 0 for most, 4 for dfc types and 16 for dfc states.
// Numbers past a table's range fall to 0 (bgn 7, shape 25, arrow 40, fill style -1), while edge
// and pen numbers are kept as given.
TEST(NameTables, ReadersTakeNamesAndNumbersByEachTablesRule) {
  using Reader = int32_t (*)(const YUB_IX&);
  // A default-constructed value is what memberOf gives for an absent member.
  YUB_X none;
  struct Case {
    const char* what;
    Reader read;
    YUB_X value;
    int32_t code;
  } cases[] = {
      {"bgn type none", scadaEnum::bgnTypeOf, none, 0},
      {"bgn type 3", scadaEnum::bgnTypeOf, YUB_X(3), 3},
      {"bgn type 7", scadaEnum::bgnTypeOf, YUB_X(7), 0},
      {"bgn type name", scadaEnum::bgnTypeOf, YUB_X("commonandimage"), 3},
      {"fill style -1", scadaEnum::fillStyleOf, YUB_X(-1), 0},
      {"fill style 6", scadaEnum::fillStyleOf, YUB_X(6), 6},
      {"image fill text number", scadaEnum::imageFillStyleOf, YUB_X(5.0), 5},
      {"shape 12", scadaEnum::borderShapeOf, YUB_X(12), 12},
      {"shape 25", scadaEnum::borderShapeOf, YUB_X(25), 0},
      {"shape unknown", scadaEnum::borderShapeOf, YUB_X("circle"), 0},
      {"arrow HOLLOWTRIANGLE", scadaEnum::arrowTypeOf, YUB_X("HOLLOWTRIANGLE"), 2},
      {"arrow unknown", scadaEnum::arrowTypeOf, YUB_X("arrow"), -1},
      {"arrow 40", scadaEnum::arrowTypeOf, YUB_X(40), 0},
      {"edge number kept", scadaEnum::edgeTypeOf, YUB_X(3), 3},
      {"edge none", scadaEnum::edgeTypeOf, none, 0},
      {"edge flags name", scadaEnum::edgeFlagsOf, YUB_X("left_right"), 5},
      {"pen 9 kept", scadaEnum::penStyleOf, YUB_X(9), 9},
      {"pen dashdot", scadaEnum::penStyleOf, YUB_X("DashDot"), 3},
      {"dfc type none", scadaEnum::dfcTypeOf, none, 4},
      {"dfc type name", scadaEnum::dfcTypeOf, YUB_X("DFC_MENU"), 2},
      {"dfc type unknown", scadaEnum::dfcTypeOf, YUB_X("DFC_X"), 4},
      {"dfc state unknown name", scadaEnum::dfcStateOf, YUB_X("nope"), 4},
      {"dfc state unreadable", scadaEnum::dfcStateOf, none, 16},
      {"dfc state number", scadaEnum::dfcStateOf, YUB_X(0x400), 0x400},
      {"static type", scadaEnum::staticTypeOf, YUB_X("ss_simple"), 11},
  };
  // Dfc states tell an unknown name from an unreadable value: "nope" gives 4, none gives 16. A
  // real such as 5.0 is read as the integer 5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.read(c.value), c.code);
  }
}

// namesOfSet lists every entry whose flag shares any bit with the style, so 3 names five button
// types. namesMatching instead checks each entry's field for exactly its value.
TEST(StyleTables, BitwiseAndFieldAwareNaming) {
  using Names = std::vector<std::string>;
  // Bit-wise naming names every type sharing a bit with a check box...
  EXPECT_EQ(scadaEnum::buttonStyles().namesOfSet(3),
            (Names{"BS_AUTOCHECKBOX", "BS_AUTORADIOBUTTON", "BS_AUTO3STATE", "BS_DEFPUSHBUTTON",
                   "BS_3STATE"}));
  // With the Windows values, SS_ENDELLIPSIS is 0x4000 and SS_ELLIPSISMASK is 0xC000, so 0x4000
  // shares a bit with both.
  EXPECT_EQ(scadaEnum::staticStyles().namesOfSet(0x4000),
            (Names{"SS_ENDELLIPSIS", "SS_ELLIPSISMASK"}));
  // ...the field-aware match only the one whose field holds exactly its value.
  struct Case {
    const scadaStyleTable& table;
    int32_t style;
    Names names;
  } cases[] = {
      {scadaEnum::buttonStyles(), 0, {}},  // a push button: zero rows never match
      {scadaEnum::buttonStyles(), 3, {"BS_AUTOCHECKBOX"}},
      {scadaEnum::buttonStyles(), 0x10000029, {"BS_AUTORADIOBUTTON", "BS_LEFTTEXT", "WS_VISIBLE"}},
      {scadaEnum::staticStyles(), 0x4000, {"SS_ENDELLIPSIS"}},
      {scadaEnum::staticStyles(), 0x8000, {"SS_PATHELLIPSIS"}},
      {scadaEnum::staticStyles(), 0xC080, {"SS_NOPREFIX", "SS_ELLIPSISMASK"}},
      {scadaEnum::editStyles(), 0x10000804, {"ES_MULTILINE", "ES_READONLY", "WS_VISIBLE"}},
      {scadaEnum::editExStyles(), 0x200, {"WS_EX_CLIENTEDGE"}},
  };
  // With the Windows values, 0x10000029 splits into WS_VISIBLE (0x10000000), BS_LEFTTEXT (0x20)
  // and 9 in the button type field (BS_AUTORADIOBUTTON). 0xC080 holds SS_NOPREFIX (0x80) and the
  // whole ellipsis field 0xC000.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(c.table.namesMatching(c.style), c.names);
  }
  // A check box is saved as one type line and reads back as 3, not as five types (15).
  EXPECT_EQ(scadaEnum::buttonStyles().designLines(0x10000003),
            "(BS_AUTOCHECKBOX)\t1\r\n(WS_VISIBLE)\t1\r\n");
  // findByName ignores case but takes only whole names: "es_multiline" is found with flag 4, while
  // "ES_MULTI" is not.
  const scadaStyleTable::Entry* e = scadaEnum::editStyles().findByName("es_multiline");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->flag, 4);
  EXPECT_EQ(scadaEnum::editStyles().findByName("ES_MULTI"), nullptr);
}

// One row per entry, marked 1 when the entry's flag shares a bit with the style: a check box
// (3) marks every button type holding bit 1 or 2, never the zero row.
TEST(StyleTables, ExportNamesMarksEveryRowSharingABit) {
  using Names = std::vector<std::string>;
  // rows is each table's full entry count, since every entry gets a row whether marked or not: 17
  // for edit, 8 for button and 11 for static.
  struct Case {
    const scadaStyleTable& table;
    int32_t style;
    int32_t rows;
    Names marked;
  } cases[] = {
      {scadaEnum::editStyles(), 0x10000804, 17, {"ES_MULTILINE", "ES_READONLY", "WS_VISIBLE"}},
      {scadaEnum::buttonStyles(), 0x10000003, 8,
       {"BS_AUTOCHECKBOX", "BS_AUTORADIOBUTTON", "BS_AUTO3STATE", "BS_DEFPUSHBUTTON", "BS_3STATE",
        "WS_VISIBLE"}},
      {scadaEnum::buttonStyles(), 0, 8, {}},
      {scadaEnum::staticStyles(), 0x4000, 11, {"SS_ENDELLIPSIS", "SS_ELLIPSISMASK"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    YUB_X rows(7);  // made an object in place
    // exportNames turns rows into a list object; a false result stops the case before rows is
    // read.
    ASSERT_TRUE(c.table.exportNames(rows, c.style));
    YUB_X size;
    objmodel::sendCall(rows.getObject(), "getSize", &size);
    int32_t n = 0;
    size.getInt(n);
    ASSERT_EQ(n, c.rows);
    Names set;
    for (int32_t i = 0; i < n; ++i) {
      YUB_X index(i), row, name, flag;
      // Each row is an object holding the name at index 0 and the 0 or 1 mark at index 1.
      objmodel::sendCall(rows.getObject(), "get", &row, {&index});
      YUB_X zero(0), one(1);
      objmodel::sendCall(row.getObject(), "get", &name, {&zero});
      objmodel::sendCall(row.getObject(), "get", &flag, {&one});
      // -1 is neither mark, so unless getInt writes 0 or 1 the row fails the check below.
      int32_t f = -1;
      flag.getInt(f);
      if (f == 1) set.push_back(name.getCStr());
      else EXPECT_EQ(f, 0);
    }
    // The comparison is ordered, so marked names must come in the order of the rows.
    EXPECT_EQ(set, c.marked);
  }
}

TEST(NameTables, EnumNamesListsTheShownNames) {
  // enumNames makes list a list of the table's shown names: 17 for static types, with SS_LEFT
  // first.
  YUB_X list;
  ASSERT_TRUE(scadaEnum::staticTypes().enumNames(list));
  YUB_X size, first, zero(0);
  objmodel::sendCall(list.getObject(), "getSize", &size);
  objmodel::sendCall(list.getObject(), "get", &first, {&zero});
  int32_t n = 0;
  size.getInt(n);
  EXPECT_EQ(n, 17);
  EXPECT_STREQ(first.getCStr(), "SS_LEFT");
  // A second call replaces, not appends.
  ASSERT_TRUE(scadaEnum::staticTypes().enumNames(list));
  objmodel::sendCall(list.getObject(), "getSize", &size);
  size.getInt(n);
  EXPECT_EQ(n, 17);
}

}  // namespace
