/*
 * Converts between delimited text and rows of fields, and prepares bytes and cells for that
 * conversion. parse walks the text once with a Cursor, which keeps position and line in step, and
 * gives up at the first malformed place with no rows. write quotes just the fields that parse
 * could not otherwise read back. decodeUtf8 and the textField pair are separate steps that neither
 * parse nor write calls, so the caller applies them: decoding before parse, textField before write
 * and fromTextField after parse.
 */
#include "delimitedtext.h"

#include <QTextCodec>

namespace KVX4RuleTable {
namespace DelimitedText {

namespace {

const QChar kQuote = QLatin1Char('"');
const QChar kCr = QLatin1Char('\r');
const QChar kLf = QLatin1Char('\n');

// Leading or trailing spaces need no quotes, because parse keeps them in unquoted fields.
bool needsQuotes(const QString& field, QChar delimiter)
{
    for (const QChar c : field) {
        if (c == delimiter || c == kQuote || c == kCr || c == kLf)
            return true;
    }
    return false;
}

// The position and line of a reader walking the text.
struct Cursor
{
    // Held by reference, so the text must outlive the cursor.
    const QString& text;
    int pos = 0;
    int line = 1;
    int lineStart = 0;

    bool atEnd() const { return pos >= text.size(); }
    QChar peek() const { return text.at(pos); }
    // With lineStart 5 and pos 7 the column is 3.
    int column() const { return pos - lineStart + 1; }
    // Steps over one line break (LF or CRLF) at pos; false when there is none.
    bool skipLineBreak()
    {
        if (atEnd())
            return false;
        if (peek() == kLf) {
            ++pos;
        } else if (peek() == kCr && pos + 1 < text.size() && text.at(pos + 1) == kLf) {
            pos += 2;
        } else {
            // A lone carriage return is not a line break. Inside quotes parse keeps it as a
            // character; outside it is an error.
            return false;
        }
        ++line;
        lineStart = pos;
        return true;
    }
};

} // namespace

QString Error::toString() const
{
    // The message is inserted last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message);
}

Rows parse(const QString& text, QChar delimiter, Error* error, QVector<int>* firstLines)
{
    Rows rows;
    if (firstLines)
        firstLines->clear();
    if (error)
        *error = Error();
    Cursor at{text};
    // Every failure leaves through here, so rows and line numbers gathered before the error never
    // reach the caller.
    auto fail = [&](int line, int column, const QString& message) {
        if (firstLines)
            firstLines->clear();
        if (error) {
            error->line = line;
            error->column = column;
            error->message = message;
        }
        return Rows();
    };

    QStringList row;
    int rowLine = 1;
    auto endRow = [&] {
        rows.append(row);
        if (firstLines)
            firstLines->append(rowLine);
        row.clear();
        // Must run after the line break has been skipped, when the cursor is already on the next
        // row's first line. With rows a, "b(line break)c" and d, firstLines becomes 1, 2, 4.
        rowLine = at.line;
    };
    while (!at.atEnd()) {
        QString field;
        if (at.peek() == kQuote) {
            // An unclosed quote is noticed only at the end of the text, so the opening place is
            // remembered for the message.
            const int openLine = at.line;
            const int openColumn = at.column();
            ++at.pos;
            bool closed = false;
            while (!at.atEnd()) {
                const QChar c = at.peek();
                if (c == kQuote) {
                    // Two quotes stand for one and the field goes on; a single one closes it. Thus
                    // "a""b" yields a"b, and "" yields an empty field.
                    if (at.pos + 1 < text.size() && text.at(at.pos + 1) == kQuote) {
                        field += kQuote;
                        at.pos += 2;
                        continue;
                    }
                    ++at.pos;
                    closed = true;
                    break;
                }
                if (at.skipLineBreak()) {
                    // A quoted CRLF is stored as a plain LF, so a field written with CRLF inside
                    // comes back with LF.
                    field += kLf;
                    continue;
                }
                field += c;
                ++at.pos;
            }
            if (!closed)
                return fail(openLine, openColumn, QStringLiteral("The quoted field is not closed."));
            // A carriage return is let through here; whether a line feed follows it is checked
            // further down.
            if (!at.atEnd() && at.peek() != delimiter && at.peek() != kLf && at.peek() != kCr)
                return fail(at.line, at.column(), QStringLiteral("Text follows the closing quote of a field."));
        } else {
            while (!at.atEnd() && at.peek() != delimiter && at.peek() != kLf && at.peek() != kCr) {
                if (at.peek() == kQuote)
                    return fail(at.line, at.column(), QStringLiteral("A quote inside a field that is not quoted."));
                field += at.peek();
                ++at.pos;
            }
        }
        row.append(field);
        if (at.atEnd())
            break;
        if (at.peek() == delimiter) {
            ++at.pos;
            // A delimiter at the very end leaves an empty last field.
            if (at.atEnd())
                row.append(QString());
            continue;
        }
        if (!at.skipLineBreak())
            return fail(at.line, at.column(), QStringLiteral("A carriage return without a line feed."));
        endRow();
    }
    // Fields are left over only when the text did not end with a line break, so a final break adds
    // no empty row.
    if (!row.isEmpty())
        endRow();
    return rows;
}

QString write(const Rows& rows, QChar delimiter, bool crlf)
{
    const QString lineEnd = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QStringList& row : rows) {
        for (int i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += delimiter;
            const QString& field = row.at(i);
            if (needsQuotes(field, delimiter)) {
                QString quoted = field;
                quoted.replace(kQuote, QStringLiteral("\"\""));
                text += kQuote + quoted + kQuote;
            } else {
                text += field;
            }
        }
        // The last row gets a line end too. A row without fields becomes a bare line end, which
        // parse reads back as one empty field.
        text += lineEnd;
    }
    return text;
}

bool decodeUtf8(const QByteArray& bytes, QString& text, Error* error)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QTextCodec* codec = QTextCodec::codecForName("UTF-8");
    // Invalid bytes become U+0000 in the result, which the search for the error column below
    // relies on.
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    text = codec->toUnicode(data.constData(), data.size(), &state);
    // A sequence cut off at the end is no character either.
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return true;
    // The first line that does not decode names the place.
    if (error) {
        // Splitting at the line feed byte is sound because UTF-8 never uses that byte inside a
        // longer sequence. A fresh state per line keeps one line's damage from spilling into the
        // next.
        const QList<QByteArray> lines = data.split('\n');
        for (int l = 0; l < lines.size(); ++l) {
            QTextCodec::ConverterState lineState(QTextCodec::ConvertInvalidToNull);
            const QString decoded = codec->toUnicode(lines.at(l).constData(), lines.at(l).size(), &lineState);
            if (lineState.invalidChars > 0 || lineState.remainingChars > 0) {
                error->line = l + 1;
                const int invalid = decoded.indexOf(QChar(0));
                // For "ab" followed by an invalid byte, the null sits at index 2 and the column is
                // 3. A sequence merely cut off leaves no null, so the place just after the decoded
                // characters is taken.
                error->column = (lineState.invalidChars > 0 && invalid >= 0 ? invalid : decoded.size()) + 1;
                error->message = QStringLiteral("The file is not UTF-8 text.");
                break;
            }
        }
        if (error->isNull()) {
            error->line = int(lines.size());
            error->column = 1;
            error->message = QStringLiteral("The file is not UTF-8 text.");
        }
    }
    // The partly decoded text is dropped. On success, by contrast, the error object is not
    // touched, so the return value decides.
    text.clear();
    return false;
}

namespace {

bool startsLikeFormula(const QString& text, int at)
{
    // The apostrophe belongs to the set so that a text already starting with one gets a second,
    // which keeps the conversion reversible.
    static const QString starts = QStringLiteral("=+-@\t\r'");
    return text.size() > at && starts.contains(text.at(at));
}

} // namespace

QString textField(const QString& text)
{
    return startsLikeFormula(text, 0) ? QLatin1Char('\'') + text : text;
}

QString fromTextField(const QString& field)
{
    // An apostrophe is removed only before a character from the set: '=1 becomes =1 and ''a
    // becomes 'a, while 'a and a lone apostrophe stay unchanged.
    return field.startsWith(QLatin1Char('\'')) && startsLikeFormula(field, 1) ? field.mid(1) : field;
}

} // namespace DelimitedText
} // namespace KVX4RuleTable
