/*
 * Splits a search expression into a flat list of terms in one pass from left to right. The loop in
 * Parse skips separators, steps over operators and parentheses, and hands anything else to Quoted
 * or Bare, which move the shared position past the term and set its text and kind. The first error
 * ends the pass, and Run then drops the terms gathered so far. A parser object serves one run,
 * since its position is not reset.
 */
#include "search/expression_parser.h"

#include "platform/utf8.h"

namespace search {
namespace {

constexpr int kMaxTokenBytes = 250;
constexpr int kMaxQuotedTermWidth = kMaxTermWidth - 1;

bool IsSeparator(char c) {
    // Bytes of a multi-byte character would be negative in a signed char and pass for control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte == ' ' || byte < 0x20 || byte == 0x7F;
}

class Parser {
public:
    Parser(std::string_view text, TermKind defaultKind) : text_(text), defaultKind_(defaultKind) {}

    ParsedExpression Run() {
        ParsedExpression parsed;
        parsed.result = Parse(parsed.terms);
        if (parsed.result != ParseResult::Accepted) parsed.terms.clear();
        // Terms starting with "$$" are removed only after parsing, so they still count towards the
        // limits, and an accepted expression may end up with no terms.
        std::erase_if(parsed.terms,
                      [](const ParsedTerm& term) { return term.text.starts_with("$$"); });
        return parsed;
    }

private:
    ParseResult Parse(std::vector<ParsedTerm>& terms) {
        int termCount = 0;
        int tokens = 0;
        int opened = 0;
        int closed = 0;
        bool afterTerm = false;
        while (pos_ < text_.size()) {
            if (IsSeparator(text_[pos_])) {
                ++pos_;
                continue;
            }
            // Separators are skipped before this test, so blanks after the last permitted term do
            // no harm, while even a closing parenthesis there is refused.
            if (termCount == kMaxExpressionTerms) return ParseResult::TooManyTerms;
            if (AtOperator() || text_[pos_] == '(' || text_[pos_] == ')') {
                if (text_[pos_] == '(') ++opened;
                if (text_[pos_] == ')') ++closed;
                // Only an operator allows another term; a parenthesis leaves the state alone, so
                // "a (b" is refused. This has to read the character before the position moves.
                afterTerm = afterTerm && text_[pos_] != '#';
                pos_ += text_[pos_] == '#' ? kOperatorBytes : 1;
                if (++tokens > kMaxTokenBytes) return ParseResult::TooManyTokens;
                continue;
            }
            if (afterTerm) return ParseResult::TermsWithoutOperator;
            ParsedTerm term;
            const ParseResult result =
                text_[pos_] == '"' && QuoteRun() % 2 == 1 ? Quoted(term) : Bare(term);
            if (result != ParseResult::Accepted) return result;
            terms.push_back(std::move(term));
            ++termCount;
            afterTerm = true;
            tokens += 2;
            if (tokens > kMaxTokenBytes) return ParseResult::TooManyTokens;
        }
        if (opened != closed) return ParseResult::UnbalancedParentheses;
        return termCount == 0 ? ParseResult::Blank : ParseResult::Accepted;
    }

    static constexpr std::size_t kOperatorBytes = 4;

    // An operator stands at the start or after a blank, and is followed by
    // the end, a separator or a wide character.
    bool AtOperator() const {
        if (pos_ > 0 && text_[pos_ - 1] != ' ') return false;
        const std::string_view word = text_.substr(pos_, kOperatorBytes);
        if (word != "#OR#" && word != "#or#" && word != "#Or#") return false;
        const std::size_t next = pos_ + kOperatorBytes;
        // In "a #or#b" the narrow letter makes "#or#b" a term, which then fails for want of an
        // operator.
        if (next >= text_.size() || IsSeparator(text_[next])) return true;
        const std::size_t length = platform::Utf8CharLength(text_, next);
        return platform::DisplayWidth(text_.substr(next, length)) == 2;
    }

    std::size_t QuoteRun() const {
        std::size_t end = pos_;
        while (end < text_.size() && text_[end] == '"')
            ++end;
        return end - pos_;
    }

    // Takes a run of quotes into `text`, one for each pair; true when the
    // run was odd (one quote left over).
    bool TakeQuotes(std::string& text) {
        const std::size_t run = QuoteRun();
        text.append(run / 2, '"');
        pos_ += run;
        return run % 2 == 1;
    }

    ParseResult Quoted(ParsedTerm& term) {
        const std::size_t run = QuoteRun();
        term.text.append(run / 2, '"');
        pos_ += run;
        for (;;) {
            if (pos_ >= text_.size()) return ParseResult::BadQuote;
            if (text_[pos_] == '"') {
                // An even run adds literal quotes and the term goes on; an odd run closes it. Thus
                // "a""b" yields a"b.
                if (TakeQuotes(term.text)) break;
                continue;
            }
            term.text += text_[pos_++];
        }
        term.kind = TermKind::WholeWord;
        return platform::DisplayWidth(term.text) > kMaxQuotedTermWidth
                   ? ParseResult::TermsWithoutOperator
                   : ParseResult::Accepted;
    }

    ParseResult Bare(ParsedTerm& term) {
        while (pos_ < text_.size() && !IsSeparator(text_[pos_]) && text_[pos_] != '(' &&
               text_[pos_] != ')') {
            if (text_[pos_] == '"') {
                if (TakeQuotes(term.text)) return ParseResult::BadQuote;
                continue;
            }
            term.text += text_[pos_++];
        }
        // This also ensures that a character other than a star remains, so back() below never
        // meets an empty string.
        if (term.text.find_first_not_of('*') == std::string::npos) return ParseResult::OnlyStar;
        const bool leading = term.text.front() == '*';
        // One star is taken from each end and further ones stay in the text: "**ab" becomes "*ab"
        // with kind EndsWord.
        if (leading) term.text.erase(0, 1);
        const bool trailing = term.text.back() == '*';
        if (trailing) term.text.pop_back();
        term.kind = leading && trailing ? TermKind::Anywhere
                    : leading           ? TermKind::EndsWord
                    : trailing          ? TermKind::BeginsWord
                                        : defaultKind_;
        return platform::DisplayWidth(term.text) > kMaxTermWidth ? ParseResult::TermsWithoutOperator
                                                                 : ParseResult::Accepted;
    }

    std::string_view text_;
    TermKind defaultKind_;
    std::size_t pos_ = 0;
};

}  // namespace

ParsedExpression ParseExpression(std::string_view expression, TermKind defaultKind) {
    return Parser(expression, defaultKind).Run();
}

}  // namespace search
