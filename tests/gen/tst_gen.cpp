/*
 * Exercises the checks, the message texts and the unit names of the gen services through their
 * global functions and macros. Around each test, init routes log lines into mLines and cleanup
 * takes that route away again, so a test sees the lines of its own run and no others. The sound
 * and status check counters run on for the whole process, which is why tests read them first and
 * compare differences. The log file test starts this same program as a child, since its setting
 * comes from the environment.
 */
#include <gen_services.h>

#include <QTemporaryDir>
#include <QtTest>

class TestGen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fatalCheckLogsSoundsAndThrows();
    void softCheckContinues();
    void statusCheck();
    void messageKeys_data();
    void messageKeys();
    void catalogueTranslates();
    void unreadableLogFileFallsBackToStderr();
    void unitNames();

private:
    // Level and text of each logged line, in the order the sink received them.
    std::vector<std::pair<std::string, std::string>> mLines;
};

void TestGen::init()
{
    mLines.clear();
    // The sink holds this object's pointer, so cleanup has to unset it before the object goes.
    gen__log_set_sink([this](const std::string& level, const std::string& text) { mLines.emplace_back(level, text); });
}

void TestGen::cleanup()
{
    gen__log_set_sink(nullptr);
    // catalogueTranslates ends with its catalogue still loaded, and the catalogue is global to the
    // process.
    gen__nls_load_catalogue(QString());
}

// A failed check logs one line, sounds once and throws code 876001. The line number and the counts
// live outside the try block because they are compared after the catch.
void TestGen::fatalCheckLogsSoundsAndThrows()
{
    const int sounds = gen__err_sound_count();
    const int statusChecks = gen__log_status_check_count();
    const int row = 7;
    int line = 0;
    try {
        // The macro logs the line it stands on, so this assignment must stay directly above it.
        line = __LINE__ + 1;
        KVX4_CHECK("kvx4_ruletable", row < 3);
        QFAIL("no exception");
    } catch (const InternalException& e) {
        QCOMPARE(e.getCode(), 876001);
        QVERIFY(e.getMessage().contains(QLatin1String("876001")));
    }
    QCOMPARE(int(mLines.size()), 1);
    QCOMPARE(mLines[0].first, std::string("INTERNAL"));
    QCOMPARE(QString::fromStdString(mLines[0].second), QStringLiteral("(row < 3) at kvx4_ruletable %1\n").arg(line));
    QCOMPARE(gen__err_sound_count(), sounds + 1);
    // A plain condition check raises the status check count as well.
    QCOMPARE(gen__log_status_check_count(), statusChecks + 1);

    // A passing check does nothing.
    KVX4_CHECK("kvx4_ruletable", row == 7);
    // The one line is still that of the failed check above.
    QCOMPARE(int(mLines.size()), 1);
}

void TestGen::softCheckContinues()
{
    const int sounds = gen__err_sound_count();
    const void* view = nullptr;
    // Here too the check must follow on the very next line.
    const int line = __LINE__ + 1;
    const bool ok = KVX4_SOFT_CHECK("kvx4_listfilter", view != NULL);
    QVERIFY(!ok);
    QCOMPARE(int(mLines.size()), 1);
    // The condition is logged as written in the source, with NULL unexpanded.
    QCOMPARE(QString::fromStdString(mLines[0].second), QStringLiteral("(view != NULL) at kvx4_listfilter %1\n").arg(line));
    QCOMPARE(gen__err_sound_count(), sounds + 1);
    QVERIFY(KVX4_SOFT_CHECK("kvx4_listfilter", view == NULL));
    QCOMPARE(int(mLines.size()), 1);
}

void TestGen::statusCheck()
{
    KVX4_STATUS_CHECK("kvx4_dprstablewidgets", 0);
    QVERIFY(mLines.empty());
    // Read after the passing check, so the test leaves open whether a status of 0 is counted.
    const int calls = gen__log_status_check_count();
    try {
        KVX4_STATUS_CHECK("kvx4_dprstablewidgets", 12);
        QFAIL("no exception");
    } catch (const InternalException& e) {
        // The status itself becomes the exception's code, unlike the fixed 876001 of a failed
        // condition.
        QCOMPARE(e.getCode(), 12);
    }
    QCOMPARE(gen__log_status_check_count(), calls + 1);
    QCOMPARE(int(mLines.size()), 1);
    QVERIFY(QString::fromStdString(mLines[0].second).contains(QLatin1String("12 at kvx4_dprstablewidgets")));
}

void TestGen::messageKeys_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("well formed") << gen__nls_make_key("kvx4_ruletablewidgets", 12, "Apply changes?")
                                 << "Apply changes?";
    // Only what follows the last separator is shown, so a text of "a@$@#b" comes out as "b".
    QTest::newRow("text after last separator") << QByteArray("@$@#m@$@#GENERAL@$@#1@$@#a@$@#b") << "b";
    QTest::newRow("no separator") << QByteArray("plain text") << "plain text";
    QTest::newRow("empty text") << gen__nls_make_key("kvx4_listfilter", 3, "") << "";
}

void TestGen::messageKeys()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromLocal8Bit(gen__nls_nlst(key.constData())), shown);
}

void TestGen::catalogueTranslates()
{
    QCOMPARE(gen__nls_make_key("kvx4_ruletable", 5, "Rows"), QByteArray("@$@#kvx4_ruletable@$@#GENERAL@$@#5@$@#Rows"));
    // The key is a temporary that is gone after this statement, so the result must not point into
    // it. It is read again once the catalogue is loaded.
    const char* before = gen__nls_nlst(gen__nls_make_key("kvx4_ruletable", 5, "Rows").constData());

    QTemporaryDir dir;
    const QString path = dir.filePath("messages.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Fields are parted by tabs. The third line has none, and it is reported without failing the
    // load.
    file.write("# test catalogue\nkvx4_ruletable\t5\tZeilen\nbroken line\n");
    file.close();
    QVERIFY(gen__nls_load_catalogue(path));
    QCOMPARE(gen__nls_message("kvx4_ruletable", 5, "Rows"), QStringLiteral("Zeilen"));
    QCOMPARE(gen__nls_message("kvx4_ruletable", 6, "Columns"), QStringLiteral("Columns"));
    QCOMPARE(QString::fromLocal8Bit(before), QStringLiteral("Rows")); // earlier results stay valid
    QCOMPARE(int(mLines.size()), 1); // the broken line is reported with its position
    QVERIFY(QString::fromStdString(mLines[0].second).contains(QLatin1String("line 3")));

    // A failed load leaves the earlier catalogue in force.
    QVERIFY(!gen__nls_load_catalogue(dir.filePath("missing.txt")));
    QCOMPARE(gen__nls_message("kvx4_ruletable", 5, "Rows"), QStringLiteral("Zeilen"));
}

void TestGen::unreadableLogFileFallsBackToStderr()
{
    // Run in a child so the log file setting is read afresh.
    if (qEnvironmentVariableIsSet("KVX4_GEN_CHILD")) {
        // The sink from init is set in the child too, yet the parent expects these lines on
        // stderr, so a sink does not replace the normal output.
        gen__log_write("INTERNAL", "first\n");
        gen__log_write("INTERNAL", "second\n");
        // Without this return the child would start a child of its own.
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KVX4_GEN_CHILD", "1");
    env.insert("KVX4_LOG", "/nonexistent-folder/kvx4.log");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"unreadableLogFileFallsBackToStderr"});
    QVERIFY(child.waitForFinished(-1));
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    // Two lines are written, but the failed opening is reported once.
    QCOMPARE(err.count(QLatin1String("cannot open log file")), 1);
    QVERIFY(err.contains(QLatin1String("INTERNAL: first")));
    QVERIFY(err.contains(QLatin1String("INTERNAL: second")));
}

void TestGen::unitNames()
{
    QCOMPARE(gen__brimel_get_str_units("MM"), 1);
    QCOMPARE(gen__brimel_get_str_units("mil"), 2);
    QCOMPARE(gen__brimel_get_str_units("inch"), 4);
    QCOMPARE(gen__brimel_get_str_units("furlong"), -1);
    QCOMPARE(QString(gen__brimel_get_Units_str(gen__brimel_get_str_units("mm"))), QStringLiteral("mm"));
    // Code 3 has no name. QString treats null and empty as equal, so either answer passes.
    QCOMPARE(QString(gen__brimel_get_Units_str(3)), QString());
    QVERIFY(gen__str_strcmp("a", "b") < 0);
    QCOMPARE(gen__str_strcmp(nullptr, ""), 0);
}

QTEST_GUILESS_MAIN(TestGen)
#include "tst_gen.moc"
