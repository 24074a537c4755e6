/*
 * Checks that IsRightToLeftTag answers by the script a language tag implies or names; one
 * parameterised test runs over a table of tags and expected answers.
 */
#include "text_direction.h"

#include <gtest/gtest.h>

namespace qarvel {
namespace {

struct DirectionCase {
    const char* tag;
    bool right_to_left;
};

class TagDirection : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(TagDirection, FollowsTheScript) {
    EXPECT_EQ(IsRightToLeftTag(GetParam().tag), GetParam().right_to_left) << GetParam().tag;
}

// A script in the tag outweighs the language: "en-Arab" is right to left and "ar-Latn" is not. A
// region can imply the script, so "pa-PK" differs from "pa". Unknown or malformed tags, such as
// "ar_EG" with its underscore, count as left to right.
INSTANTIATE_TEST_SUITE_P(
    TextDirection, TagDirection,
    ::testing::Values(
        DirectionCase{"ar", true}, DirectionCase{"ar-EG", true}, DirectionCase{"AR-sa", true},
        DirectionCase{"he", true}, DirectionCase{"he-IL", true}, DirectionCase{"fa", true},
        DirectionCase{"ur", true}, DirectionCase{"ps", true}, DirectionCase{"yi", true},
        DirectionCase{"dv", true}, DirectionCase{"syr", true}, DirectionCase{"pa-PK", true},
        DirectionCase{"az-Arab", true}, DirectionCase{"iw", true}, DirectionCase{"ji", true},
        DirectionCase{"en-Arab", true}, DirectionCase{"en-US", false},
        DirectionCase{"de-DE", false}, DirectionCase{"ja-JP", false}, DirectionCase{"pa", false},
        DirectionCase{"az", false}, DirectionCase{"ar-Latn", false}, DirectionCase{"sr", false},
        DirectionCase{"qps-ploc", false}, DirectionCase{"x-private", false},
        DirectionCase{"i-klingon", false}, DirectionCase{"ar_EG", false}, DirectionCase{"", false},
        DirectionCase{"xqq", false}));

}  // namespace
}  // namespace qarvel
