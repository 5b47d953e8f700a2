#include "ui/onelinevalidator.h"

#include <QLineEdit>

#include "base/fieldtext.h"

OneLineValidator::OneLineValidator(QLineEdit *edit, int limit)
    : QValidator(edit)
    , m_limit(limit)
    , m_accepted(edit->text())
{
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_accepted = text; });
}

QValidator::State OneLineValidator::validate(QString &input, int &pos) const
{
    const QString line = OneLineText(input);
    if (line != input) {
        pos = int(OneLineText(input.left(pos)).size());
        input = line;
    }
    if (m_limit <= 0 || CodePointCount(input) <= m_limit)
        return Acceptable;
    // What changed against the text last taken: the common ends stay, the middle is new.
    const QString &old = m_accepted;
    qsizetype head = 0;
    while (head < old.size() && head < input.size() && old.at(head) == input.at(head))
        ++head;
    if (head > 0 && input.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = 0;
    while (tail < old.size() - head && tail < input.size() - head
           && old.at(old.size() - 1 - tail) == input.at(input.size() - 1 - tail))
        ++tail;
    if (tail > 0 && input.at(input.size() - tail).isLowSurrogate())
        --tail;
    const QString before = input.left(head);
    const QString after = input.right(tail);
    const int room = m_limit - CodePointCount(after);
    if (room < CodePointCount(before))
        return Invalid;
    // The cut falls where a reader sees a character end. A mark that would join the last letter
    // before the insertion but does not fit is refused, and that letter stays as it was.
    QString kept = LeftWholeCharacters(input.left(input.size() - tail), room);
    if (kept.size() < before.size())
        kept = before;
    input = kept + after;
    pos = int(kept.size());
    return Acceptable;
}

void KeepOnOneLine(QLineEdit *edit, int limit)
{
    edit->setValidator(new OneLineValidator(edit, limit));
}
