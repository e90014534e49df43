// FileStamp: the hash streamed through a buffer is the hash of the whole content, at any size.
#include <datadef_filestamp.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace KVX4DataDef;

namespace {

// Writes files of known bytes and compares the stamps FileStamp makes of them. A stamp is read
// from the file with and without handing back its bytes, made from the bytes in memory by
// ofWritten, and read against an earlier stamp by readAgainst. The first test needs all of these
// to agree at sizes around the buffer's; the second covers the cases settled without hashing, a
// changed size and a missing file, and the one that is an error.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray content(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The i / 4093 part shifts the pattern by one letter every 4093 bytes, so blocks swapped or
    // read twice change the hash. Byte 4093 is 'a' (28652 % 26 = 0), where the plain step of 7
    // would give 'z'.
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 4093) % 26);
    return bytes;
}

} // namespace

class TestDatadefFileStamp : public QObject
{
    Q_OBJECT

private slots:
    void streamedHashIsContentHash_data();
    void streamedHashIsContentHash();
    void otherSizeIsChangeWithoutRead();
};

void TestDatadefFileStamp::streamedHashIsContentHash_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("small") << 17;
    // 1 << 20 is 1048576. The sizes around it try a last read that is short, full or a single
    // byte; the last row has three full buffers and 4099 bytes over.
    QTest::newRow("one short of a buffer") << (1 << 20) - 1;
    QTest::newRow("a buffer") << (1 << 20);
    QTest::newRow("a buffer and a byte") << (1 << 20) + 1;
    QTest::newRow("several buffers") << 3 * (1 << 20) + 4099;
}

void TestDatadefFileStamp::streamedHashIsContentHash()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("rules.json");
    QByteArray bytes = content(size);
    QVERIFY(writeFile(path, bytes));

    FileStamp streamed;
    FileStamp withBytes;
    QByteArray read;
    QString error;
    QVERIFY2(FileStamp::read(path, &streamed, nullptr, &error), qPrintable(error));
    QVERIFY2(FileStamp::read(path, &withBytes, &read, &error), qPrintable(error));
    QCOMPARE(read, bytes);
    // Hashed from memory, so it is the independent value the two stamps read from the file are
    // held against.
    const FileStamp written = FileStamp::ofWritten(path, bytes);
    QCOMPARE(streamed.hash.size(), 16);
    QCOMPARE(streamed.hash, written.hash);
    QCOMPARE(withBytes.hash, written.hash);
    QCOMPARE(streamed.size, qint64(size));
    QVERIFY(streamed.sameContent(written));

    FileStamp again;
    QVERIFY2(FileStamp::readAgainst(path, written, &again, &error), qPrintable(error));
    QVERIFY(again.sameContent(written));
    // Empty content has no last byte to alter.
    if (size == 0)
        return;
    // One byte other in the last buffer, same size: a change.
    bytes[size - 1] = bytes.at(size - 1) == 'x' ? 'y' : 'x';
    QVERIFY(writeFile(path, bytes));
    QVERIFY2(FileStamp::readAgainst(path, written, &again, &error), qPrintable(error));
    QCOMPARE(again.size, qint64(size));
    QVERIFY(!again.sameContent(written));
    QCOMPARE(again.hash, FileStamp::ofWritten(path, bytes).hash);
}

void TestDatadefFileStamp::otherSizeIsChangeWithoutRead()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("rules.json");
    QVERIFY(writeFile(path, "{}"));
    QString error;
    FileStamp known;
    QVERIFY(FileStamp::read(path, &known, nullptr, &error));
    // Three bytes in place of two.
    QVERIFY(writeFile(path, "{ }"));
    // Another size is a change told from the size alone: the content is not hashed.
    FileStamp now;
    QVERIFY2(FileStamp::readAgainst(path, known, &now, &error), qPrintable(error));
    QVERIFY(now.exists);
    QCOMPARE(now.size, qint64(3));
    QVERIFY(now.hash.isEmpty());
    QVERIFY(!now.sameContent(known));
    QVERIFY(now.describe().startsWith("3 bytes, modified "));

    QVERIFY(QFile::remove(path));
    // A missing file is an answer, not an error: the call succeeds and the stamp says that nothing
    // exists.
    QVERIFY2(FileStamp::readAgainst(path, known, &now, &error), qPrintable(error));
    QVERIFY(!now.exists);
    QVERIFY(!now.sameContent(known));

    // What cannot be opened is an error, whatever its size.
    QVERIFY(QDir().mkpath(path));
    QVERIFY(!FileStamp::readAgainst(path, known, &now, &error));
    QVERIFY2(error.startsWith(path + ": cannot open for reading"), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestDatadefFileStamp)
#include "tst_datadef_filestamp.moc"
