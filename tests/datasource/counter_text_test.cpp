// Counters held as text: stepping by kind, carries, borrows and the limit.
#include <gtest/gtest.h>

#include "datasource/counter_text.h"

namespace {

// One stepping case without a limit: start text, signed step, counter kind and the expected text.
struct Step {
  const char* text;
  int step;
  int kind;
  const char* expected;
};

TEST(CounterText, Steps) {
  const Step cases[] = {
      {"0009", 1, kCounterDecimal, "0010"},
      {"0999", 1, kCounterDecimal, "1000"},
      {"999", 1, kCounterDecimal, "1000"},
      {"10", -1, kCounterDecimal, "09"},
      {"00", -1, kCounterDecimal, "99"},
      {"A-99", 1, kCounterDecimal, "A-100"},
      {"0f", 1, kCounterHexadecimal, "10"},
      {"0a", 1, kCounterHexadecimal, "0b"},
      {"FF", 1, kCounterHexadecimal, "100"},
      {"Az", 1, kCounterDecimalAlpha, "Ba"},
      {"a9", 1, kCounterDecimalAlpha, "b0"},
      {"X-Z9", 1, kCounterDecimalAlpha, "Y-A0"},
      {"ZZ", 1, kCounterDecimalAlpha, "1AA"},
      {"0001", 25, kCounterDecimal, "0026"},
      {"0100", -25, kCounterDecimal, "0075"},
      {"0005", 0, kCounterDecimal, "0005"},
      {"12", 1, 7, "13"},  // an unknown kind steps as decimal
  };
  for (const Step& c : cases) {
    // false with empty limit and reset texts turns the limit off.
    const AString got = StepCounterText(c.text, c.step, c.kind, false, "", "");
    EXPECT_STREQ(got.GetData(), c.expected) << c.text << " " << c.step << " kind " << c.kind;
  }
}

TEST(CounterText, LimitAndReset) {
  int rolled = 0;
  EXPECT_STREQ(StepCounterText("099", 1, kCounterDecimal, true, "100", "001", &rolled).GetData(), "100");
  EXPECT_EQ(rolled, 0);
  EXPECT_STREQ(StepCounterText("100", 1, kCounterDecimal, true, "100", "001", &rolled).GetData(), "001");
  EXPECT_EQ(rolled, 1);
  // Reset between pairs so a 1 left by the previous call cannot mask a call that leaves rolled
  // untouched.
  rolled = 0;
  // A hexadecimal limit is hexadecimal: "FF" is 255, "100" is 256.
  EXPECT_STREQ(StepCounterText("FE", 1, kCounterHexadecimal, true, "FF", "00", &rolled).GetData(), "FF");
  EXPECT_EQ(rolled, 0);
  EXPECT_STREQ(StepCounterText("FF", 1, kCounterHexadecimal, true, "FF", "00", &rolled).GetData(), "00");
  EXPECT_EQ(rolled, 1);
  rolled = 0;
  // With limit "100" (256) the step to 256 only reaches the limit, so "100" is kept.
  EXPECT_STREQ(StepCounterText("FF", 1, kCounterHexadecimal, true, "100", "00", &rolled).GetData(), "100");
  EXPECT_EQ(rolled, 0);
  // "0e" + 2 is 16, past the limit "0f" (15), so the result is the reset text "0a".
  EXPECT_STREQ(StepCounterText("0e", 2, kCounterHexadecimal, true, "0f", "0a", &rolled).GetData(), "0a");
  EXPECT_EQ(rolled, 1);
}

TEST(CounterText, AlignedComparison) {
  EXPECT_EQ(CompareAlignedText("ZZ", 2, "0ZZ", 3), 0);
  EXPECT_EQ(CompareAlignedText("ZZ", 2, "1AA", 3), -1);
  EXPECT_EQ(CompareAlignedText("AB", 2, "0AA", 3), 1);
  int rolled = 0;
  // "ZY" + 1 is "ZZ", equal to the limit "0ZZ": not beyond it.
  EXPECT_STREQ(StepCounterText("ZY", 1, kCounterDecimalAlpha, true, "0ZZ", "AA", &rolled).GetData(), "ZZ");
  EXPECT_EQ(rolled, 0);
  // "ZZ" + 1 is "1AA", beyond "0ZZ", so the reset text comes back and rolled is set.
  EXPECT_STREQ(StepCounterText("ZZ", 1, kCounterDecimalAlpha, true, "0ZZ", "AA", &rolled).GetData(), "AA");
  EXPECT_EQ(rolled, 1);
}

// StepCounterChar returns the part of the step still to carry and sets touched when the character
// counts: '-' hands back all 5; '7' + 5 = 12 leaves '2' and carries 1; '3' - 25 = -22 = -3 * 10 +
// 8 leaves '8' and carries -3.
TEST(CounterText, StepCharReportsWhatCounts) {
  char c = '-';
  bool touched = false;
  EXPECT_EQ(StepCounterChar(&c, kCounterDecimal, 5, &touched), 5);
  EXPECT_FALSE(touched);
  c = '7';
  EXPECT_EQ(StepCounterChar(&c, kCounterDecimal, 5, &touched), 1);
  EXPECT_TRUE(touched);
  EXPECT_EQ(c, '2');
  c = '3';
  EXPECT_EQ(StepCounterChar(&c, kCounterDecimal, -25, &touched), -3);
  EXPECT_EQ(c, '8');
}

TEST(CounterText, AdvanceCounterValueIsTheSameStep) {
  int rolled = 0;
  // "0098" + 3 is "0101", beyond the limit "100", so it rolls to the reset text "001" just as
  // StepCounterText would.
  EXPECT_STREQ(AdvanceCounterValue("0098", 3, kCounterDecimal, true, "100", "001", &rolled).GetData(), "001");
  EXPECT_EQ(rolled, 1);
  EXPECT_STREQ(AdvanceCounterValue("A-99", 1, kCounterDecimal, false, "", "").GetData(), "A-100");
}

}  // namespace
