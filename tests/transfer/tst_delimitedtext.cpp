// The tab- and comma-separated reader and writer: quoting, line ends, the byte-order mark, and the place
// of what cannot be read.
#include <delimitedtext.h>

#include <QtTest>

using namespace KVX4RuleTable;
using Rows = DelimitedText::Rows;

// Lets Rows be stored in a QVariant-like test table, which addColumn<Rows> and QFETCH need. It has
// to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(Rows)

class TstDelimitedText : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as test functions, except that a slot ending in _data
    // supplies the rows for the slot of the same name without that ending.
    void parse_data();
    void parse();
    void malformed_data();
    void malformed();
    void roundTrip_data();
    void roundTrip();
    void quotesOnlyWhereNeeded();
    void firstLines();
    void utf8();
};

void TstDelimitedText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<Rows>("rows");
    const QString comma = QStringLiteral(",");
    const QString tab = QStringLiteral("\t");
    // Empty text has no rows at all, unlike an empty line between two others, which is a row with
    // one empty field.
    QTest::newRow("empty text") << "" << comma << Rows();
    QTest::newRow("one field") << "a" << comma << Rows{{"a"}};
    QTest::newRow("final LF optional") << "a,b\nc,d" << comma << Rows{{"a", "b"}, {"c", "d"}};
    QTest::newRow("final LF") << "a,b\nc,d\n" << comma << Rows{{"a", "b"}, {"c", "d"}};
    QTest::newRow("CRLF") << "a,b\r\nc,d\r\n" << comma << Rows{{"a", "b"}, {"c", "d"}};
    // Delimiters separate fields, so two commas make three fields, even at the start or end of a
    // line.
    QTest::newRow("empty fields") << ",a,\n,," << comma << Rows{{"", "a", ""}, {"", "", ""}};
    QTest::newRow("empty line") << "a\n\nb" << comma << Rows{{"a"}, {""}, {"b"}};
    QTest::newRow("quoted comma") << "\"a,b\",c" << comma << Rows{{"a,b", "c"}};
    // Of the three quotes before the comma, the first two stand for one literal quote and the
    // third closes the field.
    QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\",x" << comma << Rows{{"say \"hi\"", "x"}};
    QTest::newRow("line break in field") << "\"one\ntwo\",x\ny" << comma << Rows{{"one\ntwo", "x"}, {"y"}};
    // A CRLF inside quotes is reduced to LF, so the parsed text does not depend on the line ends
    // of the source.
    QTest::newRow("CRLF in field is LF") << "\"one\r\ntwo\"\r\n" << comma << Rows{{"one\ntwo"}};
    QTest::newRow("empty quoted") << "\"\",a" << comma << Rows{{"", "a"}};
    QTest::newRow("tab list") << "IC;Memory\t0.5 mm\n" << tab << Rows{{"IC;Memory", "0.5 mm"}};
    // Only the chosen delimiter separates fields; commas are plain text in a tab-separated list.
    QTest::newRow("comma in tab text") << "1,2\t[1,5]" << tab << Rows{{"1,2", "[1,5]"}};
    QTest::newRow("quoted tab") << "\"a\tb\"\tc" << tab << Rows{{"a\tb", "c"}};
    QTest::newRow("non-ASCII") << QString::fromUtf8("Größe,µm,日本") << comma
                               << Rows{{QString::fromUtf8("Größe"), QString::fromUtf8("µm"), QString::fromUtf8("日本")}};
    QTest::newRow("blanks kept") << " a , b " << comma << Rows{{" a ", " b "}};
}

void TstDelimitedText::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(Rows, rows);
    DelimitedText::Error error;
    QCOMPARE(DelimitedText::parse(text, delimiter.at(0), &error), rows);
    // Checked apart from the rows, because a failed parse returns empty rows too and would pass
    // the "empty text" case.
    QVERIFY2(error.isNull(), qPrintable(error.toString()));
}

void TstDelimitedText::malformed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");
    QTest::newRow("unclosed quote") << "a,b\nc,\"d\ne" << 2 << 3 << "not closed";
    QTest::newRow("text after closing quote") << "a\n\"b\"x,c" << 2 << 4 << "follows the closing quote";
    QTest::newRow("quote inside plain field") << "ab\"c" << 1 << 3 << "not quoted";
    QTest::newRow("lone CR") << "a\rb" << 1 << 2 << "carriage return";
    QTest::newRow("after a multi-line field") << "\"x\ny\"z" << 2 << 3 << "follows the closing quote";
}

void TstDelimitedText::malformed()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);
    DelimitedText::Error error;
    // The vector starts with a value so that the check for emptiness shows that a failed parse
    // clears it.
    QVector<int> lines{99};
    // No partial result is expected: in the unclosed quote case the first line is well formed, yet
    // its row is not returned either.
    QCOMPARE(DelimitedText::parse(text, QLatin1Char(','), &error, &lines), Rows());
    QVERIFY(lines.isEmpty());
    QCOMPARE(error.line, line);
    QCOMPARE(error.column, column);
    QVERIFY2(error.message.contains(message), qPrintable(error.message));
    QVERIFY(error.toString().startsWith(QStringLiteral("line %1, column %2: ").arg(line).arg(column)));
}

void TstDelimitedText::roundTrip_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::newRow("plain") << Rows{{"a", "b"}, {"c", "d"}};
    // Each field that holds a comma, quote, line break or tab is tried with both delimiters, so a
    // character is special in one pass and plain in the other.
    QTest::newRow("specials") << Rows{{"a,b", "say \"x\"", "one\ntwo", "t\tab"}, {"", " ", "\"", ","}};
    QTest::newRow("lists and units") << Rows{{"IC;Memory", "[1,5] mil", "<= 0.5", "N/A"}};
    QTest::newRow("non-ASCII") << Rows{{QString::fromUtf8("Ärger"), QString::fromUtf8("Ω"), QString::fromUtf8("中文")}};
    // A single empty field must not come back as no rows, so the writer's output for it has to
    // differ from empty text.
    QTest::newRow("one empty field") << Rows{{""}};
}

void TstDelimitedText::roundTrip()
{
    QFETCH(Rows, rows);
    for (const QChar delimiter : {QLatin1Char(','), QLatin1Char('\t')}) {
        for (const bool crlf : {true, false}) {
            const QString text = DelimitedText::write(rows, delimiter, crlf);
            DelimitedText::Error error;
            QCOMPARE(DelimitedText::parse(text, delimiter, &error), rows);
            QVERIFY2(error.isNull(), qPrintable(text));
        }
    }
}

void TstDelimitedText::quotesOnlyWhereNeeded()
{
    // The same row is written with each delimiter: "a,b" needs quotes only in the comma form and
    // the tab field only in the tab form. Quotes and line breaks need them in both.
    const Rows rows{{"plain", "a,b", "q\"q", "l\nl", "t\tt"}};
    // With the third argument left out the row ends in CRLF, while the line break inside the field
    // stays LF.
    QCOMPARE(DelimitedText::write(rows, QLatin1Char(',')),
             QStringLiteral("plain,\"a,b\",\"q\"\"q\",\"l\nl\",t\tt\r\n"));
    QCOMPARE(DelimitedText::write(rows, QLatin1Char('\t'), false),
             QStringLiteral("plain\ta,b\t\"q\"\"q\"\t\"l\nl\"\t\"t\tt\"\n"));
}

void TstDelimitedText::firstLines()
{
    QVector<int> lines;
    DelimitedText::Error error;
    const Rows rows = DelimitedText::parse(QStringLiteral("h1,h2\r\n\"a\nb\",c\r\nd,e\r\n"), QLatin1Char(','),
                                           &error, &lines);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(lines, (QVector<int>{1, 2, 4}));
}

void TstDelimitedText::utf8()
{
    QString text;
    DelimitedText::Error error;
    // The three leading bytes are the UTF-8 byte-order mark, which must not show up in the decoded
    // text.
    QVERIFY(DelimitedText::decodeUtf8(QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Größe,x").toUtf8(), text, &error));
    QCOMPARE(text, QString::fromUtf8("Größe,x"));
    QVERIFY(error.isNull());

    QVERIFY(!DelimitedText::decodeUtf8(QByteArray("a,b\nok,\xFF\xFEz\n"), text, &error));
    QCOMPARE(error.line, 2);
    QCOMPARE(error.column, 4);
    QVERIFY(text.isEmpty());
}

// This main creates a QCoreApplication without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TstDelimitedText)
#include "tst_delimitedtext.moc"
