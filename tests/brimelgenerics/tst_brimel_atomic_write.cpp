// The atomic file writer: success only once the data, the rename and the folder are on disk; a
// failure leaves the old file and no scratch file behind.
#include <brimel_generics.h>
#include <testfiles.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// What the next syncs do; set by the test, read by the replacements of fdatasync and fsync below.
enum class SyncFault { None, DataSync, FolderSync };
// Tests arm this just before the call under test and clear it straight after, so that their set-up
// writes sync as usual.
SyncFault gFault = SyncFault::None;
int gDataSyncs = 0;
int gFolderSyncs = 0;

} // namespace

// The test's own fdatasync and fsync stand in for the C library's, for the library under test too.
extern "C" int fdatasync(int fd)
{
    // Counted before the fault is looked at, so a sync made to fail still counts; the "data sync
    // fails" row relies on it when it asks for at least one.
    ++gDataSyncs;
    if (gFault == SyncFault::DataSync) {
        // Sets errno as a failing system call does, so code that reads it after -1 finds this
        // error and not a leftover one.
        errno = EIO;
        return -1;
    }
    // Goes straight to the kernel: calling fdatasync by name here would land in this function
    // again and never end.
    return int(syscall(SYS_fdatasync, fd));
}

// Kept apart from fdatasync so that a row can let the data step pass and fail only the folder
// step.
extern "C" int fsync(int fd)
{
    ++gFolderSyncs;
    if (gFault == SyncFault::FolderSync) {
        errno = EIO;
        return -1;
    }
    return int(syscall(SYS_fsync, fd));
}

using BrimelGenerics::AtomicFileWriter;
using BrimelGenerics::UtilHelpers;
using TestSupport::readFile;

class TestBrimelAtomicWrite : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void write_data();
    void write();
    void readOnlyFolderKeepsOldFile();
    void pieces_data();
    void pieces();
};

void TestBrimelAtomicWrite::cleanup()
{
    // QtTest runs this after each data row, also when a check has returned early. In write() a
    // failed comparison leaves before the fault is cleared, and the next row's set-up write would
    // then fail.
    gFault = SyncFault::None;
}

void TestBrimelAtomicWrite::write_data()
{
    // The enum travels as an int, a type QtTest can already store in a column; write() casts it
    // back.
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all synced") << int(SyncFault::None) << true << QByteArray("new") << QString();
    QTest::newRow("data sync fails") << int(SyncFault::DataSync) << false << QByteArray("old")
                                     << QStringLiteral(": cannot save: the data did not reach the disk: ");
    // The rename is done, but not known to be on disk: not reported as saved.
    QTest::newRow("folder sync fails") << int(SyncFault::FolderSync) << false << QByteArray("new")
                                       << QStringLiteral("could not be synced");
}

void TestBrimelAtomicWrite::write()
{
    QFETCH(int, fault);
    QFETCH(bool, succeeds);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("rules.json");
    QString error;
    QVERIFY2(UtilHelpers::writeFileAtomically(path, "old", &error), qPrintable(error));

    // The set-up write above syncs too. Without clearing the counters its calls would satisfy the
    // checks below.
    gDataSyncs = 0;
    gFolderSyncs = 0;
    gFault = static_cast<SyncFault>(fault);
    error.clear();
    QCOMPARE(UtilHelpers::writeFileAtomically(path, "new", &error), succeeds);
    gFault = SyncFault::None;
    QVERIFY(gDataSyncs >= 1);
    // A failed data sync ends the write before the rename, so no folder sync is asked for in that
    // row.
    if (fault != int(SyncFault::DataSync))
        QVERIFY(gFolderSyncs >= 1);
    if (succeeds) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
    } else {
        QVERIFY2(error.startsWith(path) && error.contains(expected), qPrintable(error));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The result alone does not tell which content is there: after a failed folder sync the call
    // returns false, yet the file already holds "new".
    QCOMPARE(file.readAll(), content);
    // No scratch file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rules.json"});
}

void TestBrimelAtomicWrite::readOnlyFolderKeepsOldFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("locked");
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/rules.json");
    QString error;
    QVERIFY(UtilHelpers::writeFileAtomically(path, "old", &error));
    // Read and execute rights stay, so the file can still be reached and the folder listed; only
    // making new entries in it is barred.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Without write permission the temporary folder could not delete what lies inside. The guard
    // is declared after `dir`, so it runs first, also when a check or the skip returns early.
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    {
        // Some users, root above all, are not held back by permission bits. The write would then
        // succeed and the test would fail for no fault of the writer.
        QFile probe(folder + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QSKIP("this user may write into a read-only folder");
        }
    }
    QVERIFY(!UtilHelpers::writeFileAtomically(path, "new", &error));
    QVERIFY2(error.startsWith(path + ": cannot open for writing"), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"rules.json"});
}

void TestBrimelAtomicWrite::pieces_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("committed") << "commit" << QByteArray("new text");
    QTest::newRow("cancelled") << "cancel" << QByteArray("old");
    // pieces() has no branch for "drop": it leaves the writer open and lets the destructor end it.
    QTest::newRow("dropped unfinished") << "drop" << QByteArray("old");
    QTest::newRow("committed unopened") << "unopened" << QByteArray("old");
}

// Content handed over in pieces makes the file only on commit; any other end leaves the old file and no
// scratch file.
void TestBrimelAtomicWrite::pieces()
{
    QFETCH(QString, ending);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("rules.json");
    QString error;
    QVERIFY(UtilHelpers::writeFileAtomically(path, "old", &error));
    {
        // The inner block ends the writer's life before the last checks, so they see what the
        // destructor leaves behind.
        AtomicFileWriter file(path);
        if (ending == QLatin1String("unopened")) {
            // Nothing was opened, so a commit has to fail and not replace the file with an empty
            // one.
            QVERIFY(!file.commit(&error));
            QVERIFY2(error.startsWith(path + ": cannot save"), qPrintable(error));
        } else {
            QVERIFY2(file.open(&error), qPrintable(error));
            for (const char* piece : {"new", " ", "text"})
                QVERIFY2(file.write(piece, qint64(qstrlen(piece)), &error), qPrintable(error));
            // Three pieces of 3, 1 and 4 bytes add up to 8.
            QCOMPARE(file.written(), qint64(8));
            if (ending == QLatin1String("commit"))
                QVERIFY2(file.commit(&error), qPrintable(error));
            else if (ending == QLatin1String("cancel"))
                file.cancel();
            // Looked at while the writer still lives, and again after it is gone: the destructor
            // must neither undo a commit nor complete a dropped write.
            QCOMPARE(readFile(path), QByteArray(ending == QLatin1String("commit") ? "new text" : "old"));
        }
    }
    QCOMPARE(readFile(path), content);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rules.json"});
}

QTEST_GUILESS_MAIN(TestBrimelAtomicWrite)
#include "tst_brimel_atomic_write.moc"
