// The reader of the program's filter texts: bracketed field, operator, whole number or truth value.
#include "data/filterexpression.h"

#include "base/exceptions.h"

namespace {

// Reads one text from left to right. m_pos stands on the next unread character, and each step
// leaves it just behind what it took; the one step back is the look-ahead after a number.
class FilterReader
{
public:
    explicit FilterReader(const QString &text) : m_text(text) {}

    // Blank text gives a condition with no terms. Otherwise it alternates between a term and the
    // word "and", so a text ending in "and" fails in readTerm() for want of a bracket.
    FilterCondition read()
    {
        FilterCondition condition;
        skipBlanks();
        if (atEnd())
            return condition;
        condition.terms.push_back(readTerm());
        for (;;) {
            skipBlanks();
            if (atEnd())
                break;
            // "and" may follow a number directly ("37742AND"), so the keyword is read as a word
            // of its own wherever it starts.
            if (readWord().compare(QLatin1String("and"), Qt::CaseInsensitive) != 0)
                fail(QStringLiteral("\"and\" erwartet"));
            skipBlanks();
            condition.terms.push_back(readTerm());
        }
        return condition;
    }

private:
    [[noreturn]] void fail(const QString &why) const
    {
        throw EDatabaseError(QStringLiteral("Ungültiger Filterausdruck \"%1\": %2 an Stelle %3")
                                 .arg(m_text, why).arg(m_pos + 1));
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Past the end it gives a null QChar, which equals none of the characters tested for, so
    // callers can compare without checking the end first.
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }

    void skipBlanks()
    {
        while (!atEnd() && (peek() == QLatin1Char(' ') || peek() == QLatin1Char('\t')))
            ++m_pos;
    }

    // Gives an empty word when no letter stands here. That is how "[bar]=12.5" fails: the number
    // stops at 12, and read() finds no "and" at the point.
    QString readWord()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && peek().isLetter())
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    FilterTerm readTerm()
    {
        FilterTerm term;
        if (peek() != QLatin1Char('['))
            fail(QStringLiteral("Feldname in eckigen Klammern erwartet"));
        ++m_pos;
        const qsizetype start = m_pos;
        // Stopping at a second "[" as well reports a missing "]" here, instead of taking the next
        // term into the name.
        while (!atEnd() && peek() != QLatin1Char(']') && peek() != QLatin1Char('['))
            ++m_pos;
        if (peek() != QLatin1Char(']'))
            fail(QStringLiteral("\"]\" erwartet"));
        // The name keeps its blanks, inner and outer; trimming serves just the test for an empty
        // one.
        term.field = m_text.mid(start, m_pos - start);
        if (term.field.trimmed().isEmpty())
            fail(QStringLiteral("Feldname fehlt"));
        ++m_pos;

        skipBlanks();
        if (peek() == QLatin1Char('=')) {
            term.op = FilterTerm::Op::Equal;
            ++m_pos;
        } else if ((peek() == QLatin1Char('>') || peek() == QLatin1Char('<'))
                   && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == QLatin1Char('=')) {
            term.op = peek() == QLatin1Char('>') ? FilterTerm::Op::GreaterOrEqual : FilterTerm::Op::LessOrEqual;
            m_pos += 2;
        } else {
            fail(QStringLiteral("\"=\", \">=\" oder \"<=\" erwartet"));
        }

        skipBlanks();
        if (peek() == QLatin1Char('-') || peek().isDigit()) {
            const qsizetype numberStart = m_pos;
            if (peek() == QLatin1Char('-'))
                ++m_pos;
            const qsizetype digitsStart = m_pos;
            // isDigit() above also accepts digits of other scripts, while this loop takes plain 0
            // to 9; a leading digit of another script leaves the run empty and fails.
            while (!atEnd() && peek() >= QLatin1Char('0') && peek() <= QLatin1Char('9'))
                ++m_pos;
            if (m_pos == digitsStart)
                fail(QStringLiteral("Zahl erwartet"));
            bool ok = false;
            const qint64 number = m_text.mid(numberStart, m_pos - numberStart).toLongLong(&ok);
            if (!ok)
                fail(QStringLiteral("Zahl zu groß"));
            // A number may run straight into "AND", but into nothing else.
            if (!atEnd() && peek().isLetter()) {
                // Looks ahead and then puts m_pos back: in "37742AND [bar]=1" the word is left for
                // read(), which expects to take it itself.
                const qsizetype save = m_pos;
                if (readWord().compare(QLatin1String("and"), Qt::CaseInsensitive) != 0)
                    fail(QStringLiteral("ganze Zahl erwartet"));
                m_pos = save;
            }
            term.value = QVariant(number);
        } else if (peek().isLetter()) {
            const QString word = readWord();
            if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                term.value = QVariant(true);
            else if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                term.value = QVariant(false);
            else
                fail(QStringLiteral("Wert erwartet"));
        } else {
            fail(QStringLiteral("ganze Zahl, true oder false erwartet"));
        }
        return term;
    }

    // A reference, so the text must outlive the reader; ParseFilter() uses the reader within one
    // expression.
    const QString &m_text;
    qsizetype m_pos = 0;
};

} // namespace

FilterCondition ParseFilter(const QString &text)
{
    return FilterReader(text).read();
}
