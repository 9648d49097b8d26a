// Label records: the formatted fields, the sample record, sort keys and the
// owning list's formatted records.
#include "engine/LabelStruct.h"

#include <gtest/gtest.h>

#include <clocale>

#include "kabrin/Time32.h"

namespace {

// Sends each value through all four numeric setters, so one row shows how the same number reads as
// size, thickness, gender and side.
TEST(LabelStruct, SettersFormatTheirFields) {
  struct Case {
    short value;
    const char* size;
    const char* thickness;
    const char* gender;
    const char* side;
  };
  // The rows include both ends of the short range. Negative values count as non-zero and so give
  // "F" and "R"; 16 tenths become "1.60".
  const Case cases[] = {
      {0, "0", "0.00", "M", "L"},         {16, "16", "1.60", "F", "R"},
      {-5, "-5", "-0.50", "F", "R"},      {2, "2", "0.20", "F", "R"},
      {32767, "32767", "3276.70", "F", "R"}, {-32768, "-32768", "-3276.80", "F", "R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    LABEL_STRUCT label;
    label.SetShoeSize(c.value);
    label.SetThickness(c.value);
    label.SetGender(c.value);
    label.SetSide(c.value);
    EXPECT_EQ(label.texts[LABEL_STRUCT::SHOE_SIZE], c.size);
    EXPECT_EQ(label.texts[LABEL_STRUCT::THICKNESS], c.thickness);
    EXPECT_EQ(label.texts[LABEL_STRUCT::GENDER], c.gender);
    EXPECT_EQ(label.texts[LABEL_STRUCT::SIDE], c.side);
  }
}

// Single-digit day and month show the zero padding. The second time lies one minute before a new
// day and year, so a small shift would change all three parts.
TEST(LabelStruct, DatesAreDayMonthAndFullYear) {
  LABEL_STRUCT label;
  label.SetCreatedDate(CTime32(2009, 3, 7, 12, 0, 0).GetTime());
  label.SetShipDate(CTime32(2024, 12, 31, 23, 59, 0).GetTime());
  EXPECT_EQ(label.texts[LABEL_STRUCT::CREATED_DATE], "07-03-2009");
  EXPECT_EQ(label.texts[LABEL_STRUCT::SHIP_DATE], "31-12-2024");
}

// Sets the values while a decimal comma is in force; a formatter that followed the locale would
// give "1,60".
TEST(LabelStruct, ADecimalCommaLocaleKeepsTheDecimalPoint) {
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "no decimal-comma locale installed (scripts/install-deps makes de_DE.UTF-8)";
  LABEL_STRUCT label;
  label.SetThickness(16);
  label.SetShoeSize(1234);
  // The locale belongs to the whole process, so it is put back for later tests. The texts were
  // formed when they were set, so this does not alter them.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(label.texts[LABEL_STRUCT::THICKNESS], "1.60");
  EXPECT_EQ(label.texts[LABEL_STRUCT::SHOE_SIZE], "1234");
}

TEST(LabelStruct, TheSampleRecordHoldsTheFixedTextsAndTodaysDate) {
  // Today's date is taken before and after SetDummy, and either is accepted, so a run that crosses
  // midnight still passes.
  const CString today = LABEL_STRUCT::FormatDate(CTime32::GetCurrentTime().GetTime());
  LABEL_STRUCT label;
  // SetDummy does not write the style; a text put there beforehand shows that it survives.
  label.texts[LABEL_STRUCT::STYLE] = "kept";
  label.SetDummy();
  const CString after = LABEL_STRUCT::FormatDate(CTime32::GetCurrentTime().GetTime());
  EXPECT_EQ(label.texts[LABEL_STRUCT::ID], "00-0000000");
  EXPECT_EQ(label.texts[LABEL_STRUCT::FIRST_NAME], "Dummy");
  EXPECT_EQ(label.texts[LABEL_STRUCT::LAST_NAME], "Label");
  EXPECT_EQ(label.texts[LABEL_STRUCT::COVERING], "COVER");
  EXPECT_EQ(label.texts[LABEL_STRUCT::DENSITY], "DENSITY");
  EXPECT_EQ(label.texts[LABEL_STRUCT::SHOE_SIZE], "10");
  EXPECT_EQ(label.texts[LABEL_STRUCT::GENDER], "F");
  EXPECT_EQ(label.texts[LABEL_STRUCT::SIDE], "L");
  EXPECT_EQ(label.texts[LABEL_STRUCT::THICKNESS], "1.60");
  EXPECT_EQ(label.texts[LABEL_STRUCT::STYLE], "kept");
  EXPECT_EQ(label.texts[LABEL_STRUCT::CREATED_DATE], label.texts[LABEL_STRUCT::SHIP_DATE]);
  EXPECT_TRUE(label.texts[LABEL_STRUCT::SHIP_DATE] == today || label.texts[LABEL_STRUCT::SHIP_DATE] == after);

  LABEL_STRUCT copy;
  // Assignment must carry over every text, including the style set by hand.
  copy = label;
  for (int i = 0; i < LABEL_STRUCT::FIELD_COUNT; ++i) EXPECT_EQ(copy.texts[i], label.texts[i]) << i;
}

// Builds a record from six given texts and six fixed ones, so two records can differ only in what
// the caller passes. The fixed values read "R", "9", "3.00", "M", "07-03-2009" and "08-03-2009".
LABEL_STRUCT Record(const char* id, const char* first, const char* last, const char* style, const char* covering,
                    const char* density) {
  LABEL_STRUCT r;
  r.texts[LABEL_STRUCT::ID] = id;
  r.texts[LABEL_STRUCT::FIRST_NAME] = first;
  r.texts[LABEL_STRUCT::LAST_NAME] = last;
  r.texts[LABEL_STRUCT::STYLE] = style;
  r.texts[LABEL_STRUCT::COVERING] = covering;
  r.texts[LABEL_STRUCT::DENSITY] = density;
  r.SetSide(1);
  r.SetShoeSize(9);
  r.SetThickness(30);
  r.SetGender(0);
  r.SetCreatedDate(CTime32(2009, 3, 7, 12, 0, 0).GetTime());
  r.SetShipDate(CTime32(2009, 3, 8, 12, 0, 0).GetTime());
  return r;
}

TEST(LabelStruct, TheSortKeyJoinsTheFieldsInItsOrderWithoutBlanksAndCase) {
  const LABEL_STRUCT r = Record("ab-12", "Ann", "Lee", "Sty", "Cov", "Den");
  // The parts are AB-12, ANN, LEE, COV, DEN, STY, R, 9, 3.00, M and the two dates. Hyphens and
  // decimal points stay; only blanks, tabs and line feeds are dropped.
  EXPECT_EQ(r.GetSortKey(), "AB-12ANNLEECOVDENSTYR93.00M07-03-200908-03-2009");

  // Varies letter case and puts blanks, a tab and a line feed inside and around the texts. The key
  // must come out the same, so each record is less than or equal to the other.
  LABEL_STRUCT variant = Record("AB-12 ", "a\tNN", "lee\n", " sty", "C O V", "den");
  EXPECT_EQ(variant.GetSortKey(), r.GetSortKey());
  EXPECT_TRUE(r.IsLessOrEqual(variant));
  EXPECT_TRUE(variant.IsLessOrEqual(r));
  EXPECT_TRUE(r.IsLessOrEqual(r));

  // The keys first differ in the identifier, "AB-12" against "AB-13", which decides the order.
  const LABEL_STRUCT later = Record("ab-13", "Ann", "Lee", "Sty", "Cov", "Den");
  EXPECT_TRUE(r.IsLessOrEqual(later));
  EXPECT_FALSE(later.IsLessOrEqual(r));
  // Covering comes before style in the key.
  const LABEL_STRUCT byCovering = Record("ab-12", "Ann", "Lee", "Aaa", "Cow", "Den");
  // "COW" against "COV" decides before the styles are reached. Were style first, "AAA" against
  // "STY" would turn both answers round.
  EXPECT_TRUE(r.IsLessOrEqual(byCovering));
  EXPECT_FALSE(byCovering.IsLessOrEqual(r));
}

TEST(LabelStruct, FormattedRecordsTakeOneIntegerConversionOnly) {
  CSmartLabelStructList list;
  EXPECT_TRUE(list.AddFormatted("ID-%05d", 42));
  // The doubled percent sign is a literal one and does not count as a conversion, so 7 becomes
  // "%7".
  EXPECT_TRUE(list.AddFormatted("%%%lu", 7));
  EXPECT_TRUE(list.AddFormatted("N%x", 255));
  // Refused are text, floating-point and %n conversions, two conversions, none at all, and a lone
  // percent sign.
  for (const char* refused : {"%s", "%d-%d", "no number", "%n", "%5.2f", "%", "%ls"}) {
    EXPECT_FALSE(list.AddFormatted(refused, 1)) << refused;
  }
  EXPECT_FALSE(list.AddFormatted(nullptr, 1));
  // Three records, one for each accepted format, show that the refused ones appended nothing. The
  // test stops here otherwise, because the lines below retrieve all three.
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Retrieve(0)->texts[LABEL_STRUCT::ID], "ID-00042");
  EXPECT_EQ(list.Retrieve(1)->texts[LABEL_STRUCT::ID], "%7");
  EXPECT_EQ(list.Retrieve(2)->texts[LABEL_STRUCT::ID], "Nff");
  // Compared with FormatDate rather than a fixed text, because the date of a time value depends on
  // the local time zone.
  EXPECT_EQ(list.Retrieve(0)->texts[LABEL_STRUCT::CREATED_DATE], LABEL_STRUCT::FormatDate(-1));
  EXPECT_TRUE(list.Retrieve(0)->texts[LABEL_STRUCT::FIRST_NAME].empty());
}

}  // namespace
