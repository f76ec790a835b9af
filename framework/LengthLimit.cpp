/*
 * Refuses an edit only if it both exceeds the limit and lengthens the text, so an overlong text
 * can still be shortened.
 */
#include "LengthLimit.h"
#include <QLineEdit>

LengthLimit::LengthLimit(QLineEdit* field, int characters)
    : QValidator(field), characters_(characters), last_(field->text().size()) {
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { last_ = text.size(); });
}

QValidator::State LengthLimit::validate(QString& input, int&) const {
    return input.size() > characters_ && input.size() > last_ ? Invalid : Acceptable;
}
