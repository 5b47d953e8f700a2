// What every one-line edit box lets in: one line of text, for a text field within its length.
#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// Keeps an edit box's text on one line and, given a limit, within that number of characters
// (code points: the line edit's own limit counts UTF-16 units, which would take one character
// fewer per emoji, or cut one in half). A line break or tab typed or pasted becomes a blank;
// what goes beyond the limit is dropped by whole characters, the text around it stays as it
// was. A limit of 0 or less sets none.
class OneLineValidator : public QValidator
{
public:
    OneLineValidator(QLineEdit *edit, int limit = 0);

    State validate(QString &input, int &pos) const override;

private:
    int m_limit;
    QString m_accepted; // the text last taken, to tell what a change inserted
};

// Installs the validator on an edit box.
void KeepOnOneLine(QLineEdit *edit, int limit = 0);
