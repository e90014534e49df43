#pragma once
// DelimitedText: reading and writing tab- or comma-separated text with quoted fields.
#include "kvx4ruletable_global.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

namespace KVX4RuleTable {

// Rows of fields separated by one delimiter (',' for CSV files, '\t' on the clipboard), quoted the way
// spreadsheets do: a field holding the delimiter, a quote or a line break is written in double quotes,
// with every quote in it doubled. Lines end with LF or CRLF; the last line break is optional.
namespace DelimitedText {

using Rows = QVector<QStringList>;

// Where and why a text could not be read: line and column count from 1, the column in characters of
// that line.
struct KVX4RULETABLE_EXPORT Error
{
    int line = 0;
    int column = 0;
    QString message;

    bool isNull() const { return message.isEmpty(); }
    // "line L, column C: message".
    QString toString() const;
};

// Reads the rows of `text`; on a malformed text `error` says where and the rows are empty. An empty
// text has no rows; a final line break ends the last row without starting another. `firstLines`, when
// given, receives the line each row starts on (a quoted line break makes a row span lines).
KVX4RULETABLE_EXPORT Rows parse(const QString& text, QChar delimiter, Error* error,
                                QVector<int>* firstLines = nullptr);
// The text of `rows`, each line ended with CRLF (as RFC 4180 asks) when `crlf`, else with LF.
KVX4RULETABLE_EXPORT QString write(const Rows& rows, QChar delimiter, bool crlf = true);

// A CSV file's bytes as text: UTF-8, a leading byte-order mark dropped. False with `error` (line and
// column of the first byte that is no UTF-8) when the bytes are not UTF-8.
KVX4RULETABLE_EXPORT bool decodeUtf8(const QByteArray& bytes, QString& text, Error* error);

// A text field as a spreadsheet shows it as text: one that begins with = + - @, a tab, a carriage return or
// an apostrophe gets a leading apostrophe, so a spreadsheet program never evaluates it as a formula
// ("=HYPERLINK(...)" is written "'=HYPERLINK(...)"). fromTextField removes exactly that apostrophe again:
// fromTextField(textField(t)) == t for every t. For text cells only; numbers such as -2 stay as they are.
KVX4RULETABLE_EXPORT QString textField(const QString& text);
KVX4RULETABLE_EXPORT QString fromTextField(const QString& field);

} // namespace DelimitedText

} // namespace KVX4RuleTable
