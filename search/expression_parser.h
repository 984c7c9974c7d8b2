// Reads one search expression: terms joined by "#OR#" (also "#or#", "#Or#"),
// quoted terms whole words, a leading or trailing "*" of a bare term giving
// its kind. Results as the search reports them to its caller.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "search/search_term.h"

namespace search {

enum class ParseResult {
    Accepted = 1,
    Blank = 0,
    // Two terms without an operator between them, or a term too wide.
    TermsWithoutOperator = -1,
    // A further character after the 60th term.
    TooManyTerms = -2,
    // An unclosed quoted term, or a single quote inside a bare term.
    BadQuote = -3,
    // More than 250 token bytes: 2 per term, 1 per operator or parenthesis.
    TooManyTokens = -4,
    UnbalancedParentheses = -5,
    // A term that is only stars.
    OnlyStar = -6,
};

inline constexpr int kMaxExpressionTerms = 60;

struct ParsedTerm {
    std::string text;
    TermKind kind;
};

struct ParsedExpression {
    ParseResult result = ParseResult::Blank;
    // The terms, without those that begin with "$$".
    std::vector<ParsedTerm> terms;
};

ParsedExpression ParseExpression(std::string_view expression, TermKind defaultKind);

}  // namespace search
