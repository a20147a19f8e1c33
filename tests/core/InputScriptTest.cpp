#include <gtest/gtest.h>

#include "core/InputScript.h"

using Quorvane::Core::ParseInputScript;
using Quorvane::Core::ScriptError;

TEST(InputScript, AByteOrderMarkIsNoPartOfTheFirstLine)
{
    const auto events = ParseInputScript("\xEF\xBB\xBF" "0.5 tap 0.25 0.75\n1 tap-object End Turn\n");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_DOUBLE_EQ(events[0].time, 0.5);
    EXPECT_EQ(events[1].object, "End Turn");
    // Only at the very start: elsewhere those bytes are an error like any other.
    EXPECT_THROW(ParseInputScript("0.5 tap 0.25 0.75\n\xEF\xBB\xBF" "1 tap 0 0\n"), ScriptError);
}
