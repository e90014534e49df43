// kvx4-demo run as a user runs it: --screenshot renders every page to a PNG file, and a bad command line
// or an unwritable folder ends with a message and a non-zero exit status.
#include <testfiles.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// Starts the demo executable as a child process and judges it from outside, by exit status,
// printed text and the files it leaves. initTestCase makes one copy of the data root, and the
// tests then share one temporary folder, where each run writes below a name of its own. Runs that
// must be refused name the folder "never", so its existence would show that one of them got as far
// as writing.
class TestDemoCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void screenshotsOfEveryPage();
    void refusedRun_data();
    void refusedRun();
    void workingCopyOfTheSampleData();
    void informationWithoutDisplay_data();
    void informationWithoutDisplay();

private:
    // Runs kvx4-demo; false when it did not finish. `dataHome` set: the user's data folder. `output`
    // set: what it printed.
    bool run(const QStringList& arguments, int* exitCode, QString* errors, const QString& dataHome = QString(),
             QProcessEnvironment* environment = nullptr, QString* output = nullptr);

    // Every output of the tests goes below this folder, which is removed together with the test
    // object.
    QTemporaryDir mDir;
    // A copy, so that a run with --data on it can be compared with the untouched source tree
    // afterwards.
    QString mRoot;
};

// True means only that the process ran to its end: a refused command line also gives true, with
// its status in exitCode, and a crash gives -1. When it returns false, the output arguments keep
// their old values.
bool TestDemoCommandLine::run(const QStringList& arguments, int* exitCode, QString* errors, const QString& dataHome,
                              QProcessEnvironment* environment, QString* output)
{
    QProcess process;
    // A given environment replaces the inherited one as the base; dataHome is applied on top of
    // either.
    QProcessEnvironment chosen = environment ? *environment : QProcessEnvironment::systemEnvironment();
    if (!dataHome.isEmpty()) {
        chosen.insert("XDG_DATA_HOME", dataHome);
        // A KVX4_DATA_DIR set in the calling shell would otherwise be inherited by the demo and
        // could compete with the data folder under test.
        chosen.remove("KVX4_DATA_DIR");
    }
    process.setProcessEnvironment(chosen);
    process.start(QStringLiteral(KVX4_DEMO_EXECUTABLE), arguments);
    // -1 waits without a time limit, so slow rendering is not mistaken for a failure.
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1))
        return false;
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    *errors = QString::fromLocal8Bit(process.readAllStandardError());
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return true;
}

// The bytes of every file below `folder`, by relative path.
QMap<QString, QByteArray> treeBytes(const QString& folder)
{
    // Comparing two of these maps finds added, removed and changed files at once, as both paths
    // and contents must match.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that cannot be opened still gets an entry, with a marker for its content, so it
        // does not drop out of the comparison.
        files.insert(QDir(folder).relativeFilePath(file.fileName()),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

void TestDemoCommandLine::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so they can rely on mDir and mRoot.
    QVERIFY(mDir.isValid());
    mRoot = mDir.filePath("data");
    QVERIFY(TestSupport::copyDataRoot(QStringLiteral(KVX4_TEST_SOURCE_DATA_DIR), mRoot));
}

void TestDemoCommandLine::screenshotsOfEveryPage()
{
    const QString shots = mDir.filePath("shots");
    int exitCode = -1;
    QString errors;
    QVERIFY(run({"--data", mRoot, "--screenshot", shots, "--units", "metric"}, &exitCode, &errors));
    QVERIFY2(exitCode == 0, qPrintable(errors));

    // Sorted as entryList returns them: "-" comes before "." in character order, so
    // "01-results-dprs.png" precedes "01-results.png". The comparison is exact, so an extra file
    // fails as well as a missing one.
    const QStringList expected{"00-design.png",         "01-results-dprs.png", "01-results.png",  "02-settings.png",
                               "03-classification.png", "04-soldering.png",    "05-dprs.png"};
    QCOMPARE(QDir(shots).entryList(QDir::Files, QDir::Name), expected);
    QList<QImage> images;
    for (const QString& name : expected) {
        const QImage image(QDir(shots).filePath(name));
        QVERIFY2(!image.isNull(), qPrintable(name));
        QCOMPARE(image.size(), QSize(1400, 900));
        // A rendered page, not a filled rectangle: text, lines and pictures give many colours.
        QSet<QRgb> colours;
        // Every fourth pixel in both directions is enough: 350 x 225 = 78750 samples of a 1400 x
        // 900 image.
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 20, qPrintable(QString("%1: %2 colours").arg(name).arg(colours.size())));
        images << image;
    }
    // Every file shows its own page.
    for (int i = 0; i < images.size(); ++i)
        for (int j = i + 1; j < images.size(); ++j)
            QVERIFY2(images[i] != images[j], qPrintable(expected[i] + " == " + expected[j]));
    // Rendering (and the Test run it shows) stores nothing.
    for (const QString& supplier : {"Standard", "Turnkey Proto", "Volume Production"}) {
        // Begins with a slash because it is appended to both roots, giving the same file in the
        // copy and in the source.
        const QString relative = QStringLiteral("/suppliers/%1/classification.json").arg(supplier);
        QFile copy(mRoot + relative);
        QFile original(QStringLiteral(KVX4_TEST_SOURCE_DATA_DIR) + relative);
        QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        QVERIFY2(copy.readAll() == original.readAll(), qPrintable(relative));
    }
}

void TestDemoCommandLine::refusedRun_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString file = mDir.filePath("plain-file");
    // A path below a plain file cannot be created whatever rights the user has, unlike one in a
    // write-protected folder, which an administrator could still write to.
    QFile plain(file);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("not a folder");
    plain.close();

    QTest::newRow("folder below a file") << QStringList{"--data", mRoot, "--screenshot", file + "/shots"}
                                         << QDir::toNativeSeparators(file + "/shots");
    QTest::newRow("unknown units") << QStringList{"--units", "furlong", "--screenshot", mDir.filePath("never")}
                                   << "--units";
    // The screenshots are numbered 00 to 05, so 6 is the first number past the last page.
    QTest::newRow("page out of range") << QStringList{"--page", "6", "--screenshot", mDir.filePath("never")}
                                       << "--page";
    QTest::newRow("unknown option") << QStringList{"--colour", "--screenshot", mDir.filePath("never")}
                                    << "colour";
    QTest::newRow("missing data root")
        << QStringList{"--data", mDir.filePath("no-such-root"), "--screenshot", mDir.filePath("never")}
        << "no-such-root";
    QTest::newRow("stray argument") << QStringList{"extra", "--screenshot", mDir.filePath("never")} << "extra";
}

void TestDemoCommandLine::refusedRun()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Starts as success, so the check below passes only if run() stored a failing status.
    int exitCode = 0;
    QString errors;
    QVERIFY(run(arguments, &exitCode, &errors));
    QVERIFY2(exitCode != 0, qPrintable(errors));
    // A crash also gives a non-zero status (-1), so the demo's own prefix and the text particular
    // to the row are required too.
    QVERIFY2(errors.contains("kvx4-demo: ") && errors.contains(message), qPrintable(errors));
    QVERIFY(!QFileInfo::exists(mDir.filePath("never")));
}

void TestDemoCommandLine::workingCopyOfTheSampleData()
{
    // Without --data the demo opens a per-user copy of the bundled sample data, made on first start.
    const QString home = mDir.filePath("home");
    // run() passes home as XDG_DATA_HOME, so the copy is expected below it and not in the real
    // user's data folder.
    const QString copy = home + "/kvx4-demo/sample-data";
    const QString relative = "/suppliers/Standard/classification.json";
    // Taken before the first start, as a later snapshot would already contain whatever that start
    // changed.
    const QMap<QString, QByteArray> bundledBefore = treeBytes(QStringLiteral(KVX4_TEST_SOURCE_DATA_DIR));
    int exitCode = -1;
    QString errors;
    QVERIFY(run({"--screenshot", mDir.filePath("copy-shots"), "--page", "2"}, &exitCode, &errors, home));
    QVERIFY2(exitCode == 0, qPrintable(errors));
    // The bundled tree is only read.
    QVERIFY(treeBytes(QStringLiteral(KVX4_TEST_SOURCE_DATA_DIR)) == bundledBefore);
    QFile original(QStringLiteral(KVX4_TEST_SOURCE_DATA_DIR) + relative);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bundled = original.readAll();
    QFile made(copy + relative);
    QVERIFY2(made.open(QIODevice::ReadOnly), qPrintable(copy + relative));
    QCOMPARE(made.readAll(), bundled);
    made.close();
    // The generator's sources are not part of the working copy.
    QVERIFY(!QFileInfo::exists(copy + "/generator"));

    // A later start keeps what was saved in the copy; --reset-data makes it afresh.
    QVERIFY(TestSupport::writeFile(copy + relative, "{ \"edited\": true }"));
    QVERIFY(run({"--screenshot", mDir.filePath("copy-shots2"), "--page", "2"}, &exitCode, &errors, home));
    QFile kept(copy + relative);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("{ \"edited\": true }"));
    kept.close();
    QVERIFY(run({"--reset-data", "--screenshot", mDir.filePath("copy-shots3"), "--page", "2"}, &exitCode, &errors,
                home));
    QVERIFY2(exitCode == 0, qPrintable(errors));
    QFile renewed(copy + relative);
    QVERIFY(renewed.open(QIODevice::ReadOnly));
    QCOMPARE(renewed.readAll(), bundled);
    // --reset-data is for the working copy only.
    QVERIFY(run({"--reset-data", "--data", mRoot, "--screenshot", mDir.filePath("never")}, &exitCode, &errors, home));
    // run() overwrites both values each time, so the success of the reset before does not carry
    // over.
    QVERIFY(exitCode != 0 && errors.contains("--reset-data"));
}

void TestDemoCommandLine::informationWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    // Help is recognised by an option it has to list.
    QTest::newRow("help") << "--help" << "--reset-data";
    QTest::newRow("version") << "--version" << "kvx4-demo " KVX4_DEMO_VERSION;
}

void TestDemoCommandLine::informationWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    // Without the first two no display server can be found, and an inherited QT_QPA_PLATFORM such
    // as "offscreen" would hide that the demo needs one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    int exitCode = -1;
    QString errors;
    QString output;
    QVERIFY(run({option}, &exitCode, &errors, QString(), &environment, &output));
    QVERIFY2(exitCode == 0, qPrintable(errors));
    // Looked for in standard output, where a user can pipe it, and not among the errors.
    QVERIFY2(output.contains(expected), qPrintable(output));
}

// Creates only a QCoreApplication, so the test itself needs no display; QImage can load and
// compare pictures without a GUI application.
QTEST_GUILESS_MAIN(TestDemoCommandLine)
#include "tst_demo_commandline.moc"
