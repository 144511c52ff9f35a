// Era years as the vehicle input, the result list and the diagram, section
// and part-name screens read them.
#include "QtPrint.h"

#include "EraYear.h"

#include <gtest/gtest.h>

namespace {

// The expected values fit two bases: 1 to 29 add 1988 and 30 to 64 add 1925, so 29 gives 2017 but
// 30 gives 1955, while 1 and 64 both give 1989.
TEST(EraYears, TwoDigitYearsBecomeWesternYearsOnTheDomesticPackageOnly)
{
    struct Case {
        const char* in;
        bool domestic;
        const char* out;
    };
    // Blank, zero and non-numeric input gives an empty string, kept apart from ERR for numbers out
    // of range; -3 comes back as it stands.
    for (const Case& c : {Case{"1", true, "1989"}, Case{"29", true, "2017"}, Case{"30", true, "1955"},
                          Case{"63", true, "1988"}, Case{"64", true, "1989"}, Case{"65", true, "ERR"},
                          Case{"999", true, "ERR"}, Case{"1999", true, "1999"}, Case{" 5 ", true, "1993"},
                          Case{"1000", true, "1000"}, Case{"", true, ""}, Case{" ", true, ""}, Case{"X1", true, ""},
                          Case{"0", true, ""}, Case{"-3", true, "-3"}, Case{"2023", false, "2023"},
                          Case{"5", false, "ERR"}, Case{"30", false, "ERR"}, Case{"999", false, "ERR"},
                          Case{"abc", false, ""}, Case{"0", false, ""}, Case{"", false, ""}})
        EXPECT_EQ(eraYearToYear(QString::fromLatin1(c.in), c.domestic), QString::fromLatin1(c.out))
            << c.in << (c.domestic ? " domestic" : " overseas");
}

} // namespace
