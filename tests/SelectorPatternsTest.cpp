// SPDX-License-Identifier: MIT
// The file selector's patterns match names regardless of case.
#include "host/gtk/SelectorPatterns.h"

#include <gtest/gtest.h>

namespace
{

TEST(SelectorPatterns, PatternLettersMatchEitherCaseAndNamesStay)
{
    // Descriptions and patterns alternate, split by "|": only the letters of the patterns become
    // pairs such as [jJ], while digits, "_", "?", "*" and the descriptions stay. Text without "|"
    // is a description alone and comes back unchanged.
    const struct
    {
        const char* wildcard;
        const char* patterns;
    } cases[] = {
        {"Image files|*.jpg", "Image files|*.[jJ][pP][gG]"},
        {"Image files|*.bmp;*.tif", "Image files|*.[bB][mM][pP];*.[tT][iI][fF]"},
        {"Bilddateien|*.kzt|Alle|*", "Bilddateien|*.[kK][zZ][tT]|Alle|*"},
        {"Photos 2|IMG_0?.JPG", "Photos 2|[iI][mM][gG]_0?.[jJ][pP][gG]"},
        {"No patterns", "No patterns"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaseInsensitivePatterns(c.wildcard), c.patterns) << c.wildcard;
}

} // namespace
