/*
 * Feeds search expressions to ParseExpression and compares the result code, the texts of the terms
 * and the way they are to match. The table covers operators, quotes, parentheses, stars and the
 * limits on terms, tokens and width, with a fixed default kind. A separate test uses another
 * default to show which terms take it and which get their kind from their stars.
 */
#include "search/expression_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using search::ParseExpression;
using search::ParseResult;
using search::TermKind;

std::string Repeat(const std::string& piece, int times, const std::string& separator = "") {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += (i > 0 ? separator : "") + piece;
    return text;
}

// `count` terms joined by operators.
std::string Terms(int count) {
    // Terms(3) gives "t0 #or# t1 #or# t2".
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i > 0 ? " #or# t" : "t") + std::to_string(i);
    return text;
}

// `terms` is compared for an accepted row that lists some. An empty list means unchecked, as for
// the sixty generated terms.
struct ParseCase {
    const char* name;
    std::string expression;
    ParseResult result;
    std::vector<std::string> terms;
};

class ParseTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, GivesResultAndTerms) {
    const ParseCase& row = GetParam();
    // The kind passed here has no bearing on the table, which compares texts and results;
    // StarsGiveTheKind looks at kinds.
    const auto parsed = ParseExpression(row.expression, TermKind::Anywhere);
    EXPECT_EQ(parsed.result, row.result);
    std::vector<std::string> terms;
    for (const auto& term : parsed.terms)
        terms.push_back(term.text);
    if (row.result == ParseResult::Accepted && !row.terms.empty()) {
        EXPECT_EQ(terms, row.terms);
    }
}

// "#or#" counts as an operator after a blank and when no letter follows: "a #or#本" has two terms,
// "abc#or#def" is one term, and in "abc #or#def" two terms meet without an operator. One term made
// of stars refuses the whole expression, while terms beginning with "$$" are left out silently.
// Sixty terms may be followed by blanks but not by a parenthesis, which gives TooManyTerms. The
// 125 pairs of parentheses around one term make 251 tokens. A term that is too wide has no result
// of its own and shows up as TermsWithoutOperator.
INSTANTIATE_TEST_SUITE_P(
    Expressions, ParseTable,
    testing::Values(
        ParseCase{"TwoTermsJoined", "abc #or# def", ParseResult::Accepted, {"abc", "def"}},
        ParseCase{"EveryOperatorSpelling",
                  "a #OR# b #Or# c #or# d",
                  ParseResult::Accepted,
                  {"a", "b", "c", "d"}},
        ParseCase{"OperatorBeforeAWideCharacter", "a #or#本", ParseResult::Accepted, {"a", "本"}},
        ParseCase{"NoOperator", "abc def", ParseResult::TermsWithoutOperator, {}},
        ParseCase{"OperatorInsideAWordIsText", "abc#or#def", ParseResult::Accepted, {"abc#or#def"}},
        ParseCase{
            "OperatorBeforeALetterIsText", "abc #or#def", ParseResult::TermsWithoutOperator, {}},
        ParseCase{"OtherOperatorIsText", "abc #AND# def", ParseResult::TermsWithoutOperator, {}},
        ParseCase{"DoubledQuoteInQuotedTerm", "\"a\"\"b\"", ParseResult::Accepted, {"a\"b"}},
        ParseCase{"QuotedTermHoldsBlanks", "\"a b\" #or# c", ParseResult::Accepted, {"a b", "c"}},
        ParseCase{"DoubledQuoteInBareTerm", "a\"\"b", ParseResult::Accepted, {"a\"b"}},
        ParseCase{"SingleQuoteInBareTerm", "a\"b", ParseResult::BadQuote, {}},
        ParseCase{"UnclosedQuote", "\"abc", ParseResult::BadQuote, {}},
        ParseCase{"Blank", "   ", ParseResult::Blank, {}},
        ParseCase{"ParenthesesGroup", "(a #or# b) #or# c", ParseResult::Accepted, {"a", "b", "c"}},
        ParseCase{
            "TermsOnBothSidesOfParentheses", "(a) (b)", ParseResult::TermsWithoutOperator, {}},
        ParseCase{"UnbalancedParentheses", "(a #or# b", ParseResult::UnbalancedParentheses, {}},
        ParseCase{"OnlyAStar", "a #or# *", ParseResult::OnlyStar, {}},
        ParseCase{"OnlyStars", "**", ParseResult::OnlyStar, {}},
        ParseCase{"DollarTermsDropped", "$$x #or# y #or# $$", ParseResult::Accepted, {"y"}},
        ParseCase{"SixtyTerms", Terms(60), ParseResult::Accepted, {}},
        ParseCase{"SixtyTermsAndABlank", Terms(60) + "  ", ParseResult::Accepted, {}},
        ParseCase{"SixtyOneTerms", Terms(61), ParseResult::TooManyTerms, {}},
        ParseCase{
            "ParenthesisAfterSixtyTerms", "(" + Terms(60) + ")", ParseResult::TooManyTerms, {}},
        ParseCase{"TooManyTokens",
                  Repeat("(", 125) + "a" + Repeat(")", 125),
                  ParseResult::TooManyTokens,
                  {}},
        ParseCase{"WidestBareTerm", Repeat("語", 65), ParseResult::Accepted, {Repeat("語", 65)}},
        ParseCase{"BareTermTooWide", Repeat("語", 66), ParseResult::TermsWithoutOperator, {}},
        ParseCase{"WidestQuotedTerm",
                  "\"" + Repeat("a", 129) + "\"",
                  ParseResult::Accepted,
                  {Repeat("a", 129)}},
        ParseCase{"QuotedTermTooWide",
                  "\"" + Repeat("a", 130) + "\"",
                  ParseResult::TermsWithoutOperator,
                  {}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(ExpressionParserTest, StarsGiveTheKind) {
    // WholeWord is the default because no starred term here yields it, so "gh" shows that an
    // unmarked term takes the default. The quoted term keeps its stars as text and takes the
    // default as well.
    const auto parsed =
        ParseExpression("*ab* #or# *cd #or# ef* #or# gh #or# \"*ij*\"", TermKind::WholeWord);
    ASSERT_EQ(parsed.result, ParseResult::Accepted);
    // Stops the test on a wrong count, as the loop below indexes parsed.terms by the size of
    // `expected`.
    ASSERT_EQ(parsed.terms.size(), 5u);
    const std::vector<std::pair<std::string, TermKind>> expected = {{"ab", TermKind::Anywhere},
                                                                    {"cd", TermKind::EndsWord},
                                                                    {"ef", TermKind::BeginsWord},
                                                                    {"gh", TermKind::WholeWord},
                                                                    {"*ij*", TermKind::WholeWord}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(parsed.terms[i].text, expected[i].first);
        EXPECT_EQ(parsed.terms[i].kind, expected[i].second);
    }
}

}  // namespace
