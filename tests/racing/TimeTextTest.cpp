/*
 * Checks number formatting: fixed decimals are rounded, and plain numbers carry no trailing zeros.
 */
#include "racing/TimeText.h"

#include <gtest/gtest.h>

using namespace avicle;

TEST(TimeText, TimesAndPlainNumbers) {
    EXPECT_EQ(secondsText(42.127f), "42.13 sec");
    EXPECT_EQ(secondsText(0.0), "0.00 sec");
    EXPECT_EQ(secondsText(999.0), "999.00 sec");
    // Rounds to zero, and the minus sign goes too.
    EXPECT_EQ(fixedText(-0.001, 2), "0.00");
    EXPECT_EQ(fixedText(9.6, 0), "10");
    EXPECT_EQ(plainNumber(42.127f), "42.127");
    EXPECT_EQ(plainNumber(999.0f), "999");
    EXPECT_EQ(plainNumber(0.5f), "0.5");
}
