#pragma once
#include <QValidator>

class QLineEdit;

// A limit on what the user can type into a one-line field. Texts the program
// puts there are kept whole; typing cannot make the text longer than the
// limit (or than it already is).
class LengthLimit : public QValidator {
public:
    LengthLimit(QLineEdit* field, int characters);
    State validate(QString& input, int& position) const override;

private:
    int characters_;
    qsizetype last_;   // the length the field had before the change being checked
};
